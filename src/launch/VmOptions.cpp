#include "launch/VmOptions.h"

#include <algorithm>
#include <deque>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "catalogue/VmOptionForms.h"
#include "config/ConfigStore.h"
#include "config/ExePath.h"
#include "launch/ClassPath.h"
#include "launch/Expansion.h"
#include "launch/HeapSize.h"
#include "launch/StartupArchive.h"
#include "launch/UserVmOptions.h"
#include "paths/Paths.h"
#include "paths/SearchPath.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformUserConfig.h"
#include "report/Log.h"
#include "text/TextList.h"

namespace {

// The VM keeps pointers to the option texts: they live until the process ends.
std::deque<std::string>& optionTexts() {
    static std::deque<std::string> texts;
    return texts;
}

std::vector<JavaVMOption>& optionArray() {
    static std::vector<JavaVMOption> options;
    return options;
}

// The directives a VM option may carry, each followed by its argument.
constexpr std::string_view kIncludeOptions = "-include-options ";
constexpr std::string_view kClassPathReplace = "-classpath ";
constexpr std::string_view kClassPathPrepend = "-classpath/p ";
constexpr std::string_view kClassPathAppend = "-classpath/a ";

// The rest of `option` after `directive`, when the option starts with it.
bool afterDirective(const std::string& option, std::string_view directive, std::string& rest) {
    if (option.compare(0, directive.size(), directive) != 0) return false;
    rest = option.substr(directive.size());
    return true;
}

bool isDirective(const std::string& option) {
    for (std::string_view directive : {kIncludeOptions, kClassPathReplace, kClassPathPrepend, kClassPathAppend})
        if (option.compare(0, directive.size(), directive) == 0) return true;
    return false;
}

// The VM drops what it does not read without a word; the log says so. The option still goes in, in its place.
void warnIfIgnored(const std::string& option, const std::string& path) {
    if (isDirective(option) || vm_option::isRecognised(option)) return;
    logDebug("warning: vmoptions file %s: %s", path.c_str(), vm_option::ignoredWarning(option).c_str());
}

// One whole line, however long; false at the end of the file.
bool readLine(std::FILE* file, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return !line.empty();
}

void trimOptionLine(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    size_t first = line.find_first_not_of(' ');
    line.erase(0, first == std::string::npos ? line.size() : first);
}

void includeOptionsFile(VmOptionState& state, std::string name) {
    expandVariables(name);
    // A file the user's own file names is trusted no more than that file: the same checks, or it is not read.
    bool refused = false;
    std::FILE* file = state.inUserFile ? platform::openUserConfigFile(name, refused) : std::fopen(name.c_str(), "rt");
    if (refused)
        logError("included vmoptions file %s is not this user's own or others may write it: ignored", name.c_str());
    logDebug("adding vmoptions from <%s> (%p)", name.c_str(), static_cast<void*>(file));
    readVmOptionsFile(state, file, name);
}

void addConfiguredOptions(VmOptionState& state, const LaunchArgs& launchArgs) {
    std::string configured = getConfigString(key::kVmOptions);
    expandVariables(configured);
    NarrowArgs tokens;
    tokenizeNarrow(configured, tokens);
    logDebug("adding options\n");
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == "-include-options" && i + 1 < tokens.size()) {
            dispatchVmOption(state, tokens[i] + " " + tokens[i + 1]);
            ++i;
        } else {
            dispatchVmOption(state, tokens[i]);
        }
    }
    if (getConfigInt(key::kVmJSwitches) == 0) return;
    for (const std::u16string& arg : launchArgs)
        if (arg.rfind(u"-J", 0) == 0) dispatchVmOption(state, platform::utf16ToAnsi(arg.substr(2)));
}

// The zelto.* properties are facts of this start that the launcher and its runtime library act on (the directory
// removed at the end, the files watched for hand-overs): one given by hand would make them act on a folder the user
// named. Such an option is left out, with a log line; the launcher's own come first and stay.
void dropHandSetLauncherProperties(std::vector<std::string>& options, size_t launcherOwn) {
    static const std::string kLauncherProperty = "-Dzelto.";
    size_t kept = launcherOwn;
    for (size_t i = launcherOwn; i < options.size(); ++i) {
        if (options[i].compare(0, kLauncherProperty.size(), kLauncherProperty) == 0) {
            logError("ignored VM option %s: the launcher sets the zelto.* properties itself", options[i].c_str());
            continue;
        }
        options[kept++] = options[i];
    }
    options.resize(kept);
}

}  // namespace

void dispatchVmOption(VmOptionState& state, const std::string& option) {
    std::string rest;
    if (afterDirective(option, kIncludeOptions, rest)) {
        includeOptionsFile(state, rest);
    } else if (afterDirective(option, kClassPathReplace, rest)) {
        state.replacement = rest;
        state.hasReplacement = true;
    } else if (afterDirective(option, kClassPathPrepend, rest)) {
        state.prepend = rest;
        state.hasPrepend = true;
    } else if (afterDirective(option, kClassPathAppend, rest)) {
        state.append = rest;
        state.hasAppend = true;
    } else {
        state.options.push_back(option);
    }
}

// A file that is already being read (an include cycle) is not read again, nor is
// any file once the build has read its share.
void readVmOptionsFile(VmOptionState& state, std::FILE* file, const std::string& path) {
    if (!file) return;
    platform::OpenStream closer(file);
    std::string identity = openedFileIdentity(path);
    if (std::find(state.openFiles.begin(), state.openFiles.end(), identity) != state.openFiles.end()) {
        logError("vmoptions file %s includes itself; not read again", path.c_str());
        return;
    }
    if (state.filesRead == kMaxVmOptionsFiles) {
        logError("vmoptions file %s not read: more than %d files included", path.c_str(),
                 static_cast<int>(kMaxVmOptionsFiles));
        return;
    }
    ++state.filesRead;
    state.openFiles.push_back(identity);
    std::string line;
    while (readLine(file, line)) {
        trimOptionLine(line);
        if (line.empty() || line[0] == '#') continue;
        expandVariables(line);
        warnIfIgnored(line, path);
        dispatchVmOption(state, line);
    }
    state.openFiles.pop_back();
}

std::FILE* openDefaultVmOptionsFile(std::string& path) {
    std::string longForm = platform::longPathName(exePath());
    size_t suffix = std::string(platform::kExecutableSuffix).size();
    path = longForm.substr(0, longForm.size() >= suffix ? longForm.size() - suffix : 0) + ".vmoptions";
    std::FILE* file = std::fopen(path.c_str(), "rt");
    logDebug("vmoptions: exe file: %s, long: %s, opts1: %s, file: %p", exePath().c_str(), longForm.c_str(),
             path.c_str(), static_cast<void*>(file));
    if (file) return file;
    path = longForm + ".vmoptions";
    file = std::fopen(path.c_str(), "rt");
    logDebug("vmoptions: opts2: %s, file: %p", path.c_str(), static_cast<void*>(file));
    return file;
}

void buildVmInitArgs(const std::vector<std::string>& properties, const LaunchArgs& launchArgs, JavaVMInitArgs& args) {
    VmOptionState state;
    state.options = properties;
    // Before every configured option: the VM takes the last -Xmx, so one in key 123, a -J switch or a VM options
    // file still wins over the share of the machine's memory.
    std::string heap = heapSizeOption();
    if (!heap.empty()) state.options.push_back(heap);
    addConfiguredOptions(state, launchArgs);
    std::string defaultPath;
    std::FILE* defaultFile = openDefaultVmOptionsFile(defaultPath);
    logDebug("default vmoptions file: %p", static_cast<void*>(defaultFile));
    readVmOptionsFile(state, defaultFile, defaultPath);
    readUserVmOptionsFile(state);
    dropHandSetLauncherProperties(state.options, properties.size());
    state.options.push_back(composeClassPath(state));
    addStartupArchiveOptions(state.options);

    std::vector<JavaVMOption>& options = optionArray();
    options.clear();
    for (const std::string& text : state.options) {
        optionTexts().push_back(text);
        options.push_back(JavaVMOption{const_cast<char*>(optionTexts().back().c_str()), nullptr});
    }
    args.version = JNI_VERSION_1_2;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_TRUE;
    logDebug("vmoption count %d", static_cast<int>(options.size()));
    for (size_t i = 0; i < options.size(); ++i)
        logDebug("vmoption %d: %s", static_cast<int>(i), options[i].optionString);
}

void addNativeLibraryPath() {
    std::string directories = getConfigString(key::kNativeLibraryPath);
    logDebug("native lib dir is %s", directories.c_str());
    expandVariables(directories);
    std::string current;
    bool wasSet = platform::getEnvironmentVariable(platform::kNativeLibraryPathVariable, current);
    platform::DirectoryList path(resolvePathList(directories));
    path.append(platform::DirectoryList(current));
    if (!wasSet && path.empty()) return;
    logDebug("Setting PATH (native libs) %s", path.text().c_str());
    setSearchPathVariable(platform::kNativeLibraryPathVariable, path);
}
