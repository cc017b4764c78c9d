#include "launch/ClassPath.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/RunFacts.h"
#include "config/StartupState.h"
#include "launch/Expansion.h"
#include "launch/VmOptions.h"
#include "paths/Installation.h"
#include "paths/Paths.h"
#include "payload/IncludedFiles.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "text/TextList.h"

namespace {

const char kListSeparator = platform::kPathListSeparator;

// Names as the file system compares them (case-blind on Windows).
bool sameName(std::string a, std::string b) {
    lowerCasePath(a);
    lowerCasePath(b);
    return a == b;
}

bool isOneOf(const std::string& name, const std::vector<std::string>& names) {
    for (const std::string& candidate : names)
        if (sameName(name, candidate)) return true;
    return false;
}

// The archives the directory lists, taken in the order of the block's names: the order the builder was given,
// which is the order `java -cp` would search them in. Only listed files qualify, so a name with a directory part
// or a record of size 0 (no file) adds nothing, as in the listing's order.
void addIncludedArchivesInOrder(std::string& classPath, const std::string& directory,
                                const std::vector<std::string>& names) {
    std::vector<std::string> listed = platform::filesWithExtension(directory, "jar");
    for (std::string& zip : platform::filesWithExtension(directory, "zip")) listed.push_back(std::move(zip));
    std::vector<bool> added(listed.size(), false);
    for (const std::string& name : names)
        for (size_t i = 0; i < listed.size(); ++i) {
            if (added[i] || !sameName(listed[i], name)) continue;
            added[i] = true;
            classPath += resolveAppPath(directory + platform::kPathSeparator + listed[i]) + kListSeparator;
        }
}

// The suite's runtime archive is not checked: the Java side reports it missing.
void addSuiteRuntimeJar(std::string& classPath) {
    if (flavour() != 'i') return;
    classPath += installationFile("tvkruntime.jar") + kListSeparator;
}

bool addVariableEntry(std::string& classPath, const std::string& name, bool required) {
    std::string value;
    bool defined = platform::getEnvironmentVariable(name, value);
    if (!defined && required) failWithMessage(message::kUndefinedVariable, name.c_str());
    if (!defined || value.empty()) return false;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    classPath += value;
    if (value.empty() || value.back() != kListSeparator) classPath += kListSeparator;
    return true;
}

// Java reads an empty entry as the current directory, which would let classes
// and resources planted there into the application: empty entries (leading,
// trailing, doubled separators) are dropped, the others keep their order.
std::string withoutEmptyEntries(const std::string& list) {
    std::string kept;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(kListSeparator, start);
        if (end == std::string::npos) end = list.size();
        if (end > start) {
            if (!kept.empty()) kept += kListSeparator;
            kept.append(list, start, end - start);
        }
        start = end + 1;
    }
    return kept;
}

}  // namespace

bool addArchivesOfDirectory(std::string& classPath, const std::string& directory, const std::string& extension,
                            const std::vector<std::string>* onlyThese) {
    if (!pathExists(directory)) return false;
    for (const std::string& name : platform::filesWithExtension(directory, extension)) {
        if (onlyThese && !isOneOf(name, *onlyThese)) {
            logError("class path: %s in %s is no included file; left out", name.c_str(), directory.c_str());
            continue;
        }
        classPath += resolveAppPath(directory + platform::kPathSeparator + name) + kListSeparator;
    }
    return true;
}

void addClassPathEntries(std::string& classPath) {
    bool found = false;
    for (const std::string& entry : splitList(getConfigString(key::kClassPath))) {
        std::string value = entry.size() > 2 ? entry.substr(2) : std::string();
        expandVariables(value);
        bool required = entry.size() > 1 && entry[1] == '1';
        switch (entry[0]) {
            case 'A':
            case 'D': {
                std::string path = resolveAppPath(value);
                classPath += path + kListSeparator;
                found = pathExists(path);
                break;
            }
            case 'E':
                found = addVariableEntry(classPath, value, required);
                break;
            case 'S': {
                std::string directory = resolveAppPath(value);
                bool jars = addArchivesOfDirectory(classPath, directory, "jar");
                bool zips = addArchivesOfDirectory(classPath, directory, "zip");
                found = jars || zips;
                break;
            }
            default:
                break;  // another letter adds nothing; the previous entry's result stands
        }
        if (required && !found) failWithMessage(message::kRequiredEntryMissing, value.c_str());
    }
}

std::string composeClassPath(const VmOptionState& state) {
    std::string classPath;
    if (state.hasPrepend) classPath += state.prepend + kListSeparator;
    // Only the archives the block names: a cache entry may hold what another launcher of the same application id
    // put there.
    const std::string& included = includedFilesDirectory();
    if (!included.empty()) {
        std::vector<std::string> names = includedFileNames();
        if (getConfigInt(key::kFilesOrdered) != 0) {
            addIncludedArchivesInOrder(classPath, included, names);
        } else {
            addArchivesOfDirectory(classPath, included, "jar", &names);
            addArchivesOfDirectory(classPath, included, "zip", &names);
        }
    }
    addSuiteRuntimeJar(classPath);
    if (state.hasReplacement)
        classPath += state.replacement;
    else
        addClassPathEntries(classPath);
    if (state.hasAppend) {
        classPath += kListSeparator;
        classPath += state.append;
    }
    return "-Djava.class.path=" + withoutEmptyEntries(classPath);
}
