/*
 * Reads what a launcher start handed to the Java side, lists the files below a directory, and runs
 * the launcher so that file permissions hold even for root. JavaSideRecord chooses the record file
 * through environment(), which Scene::start merges into every run, and later parses that file's
 * numbered lines. The Linux and Windows records use different prefixes and carry the class path in
 * different places. Scene::remember takes a snapshot with filesBelow before a start, and newFiles
 * compares against it afterwards. permissionsCanBeEnforced and runUnprivileged both depend on
 * setpriv removing the two capabilities from the bounding set when the effective user is root.
 */
#include "BadInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

namespace e2e {
namespace {

const char kSetpriv[] = "/usr/bin/setpriv";
const char kDroppedCapabilities[] = "-dac_override,-dac_read_search";  // what lets root ignore permissions

// Lines are split by hand: the values run to a megabyte, too long for std::regex.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline splits on '\n' only, so a '\r' stays at the end of its line; a last line without a
    // line end is still returned, and an empty text gives no lines.
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// "<digits>: " after a prefix, as the records number their lines.
bool numberedValue(const std::string& line, const std::string& prefix, std::string& value) {
    if (line.rfind(prefix, 0) != 0) return false;
    size_t at = prefix.size();
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    // At least one digit must follow the prefix, then ": ". With prefix "main arg ", the line
    // "main arg 3: foo" gives "foo", while "main arg : foo" is rejected.
    if (at == prefix.size() || line.compare(at, 2, ": ") != 0) return false;
    value = line.substr(at + 2);
    return true;
}

}  // namespace

JavaSideRecord::JavaSideRecord(const Workspace& ws) : platform_(ws.platform()), path_(ws.dir() / "record.txt") {}

std::map<std::string, std::string> JavaSideRecord::environment(std::map<std::string, std::string> extra) const {
    // Linux and Windows read the record location from different variables; the Windows side gets
    // the same file as a Windows path.
    if (platform_ == Platform::Linux)
        extra["ZELTO_TEST_RECORD"] = path_.string();
    else
        extra["ZELTO_FAKEJVM_LOG"] = windowsPath(path_);
    return extra;
}

std::vector<std::string> JavaSideRecord::linesAfter(const std::string& prefix) const {
    std::vector<std::string> values;
    std::string value;
    for (const std::string& line : lines(readFile(path_)))
        if (numberedValue(line, prefix, value)) values.push_back(value);
    return values;
}

std::vector<std::string> JavaSideRecord::mainArgs() const {
    // Only the prefix differs: "arg N: value" on Linux, "main arg N: value" under Wine.
    return linesAfter(platform_ == Platform::Linux ? "arg " : "main arg ");
}

std::string JavaSideRecord::property(const std::string& name) const {
    // On Linux the first "prop name: " line wins. Elsewhere the property is looked up among the
    // recorded "-D" options, and the first matching option wins.
    if (platform_ == Platform::Linux) {
        std::string prefix = "prop " + name + ": ";
        for (const std::string& line : lines(readFile(path_)))
            if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        return "<absent>";
    }
    std::string prefix = "-D" + name + "=";
    for (const std::string& option : linesAfter("option "))
        if (option.rfind(prefix, 0) == 0) return option.substr(prefix.size());
    return "<absent>";
}

std::vector<std::string> JavaSideRecord::classPath() const {
    std::string text;
    if (platform_ == Platform::Linux) {
        for (const std::string& line : lines(readFile(path_)))
            if (line.rfind("classpath: ", 0) == 0) text = line.substr(11);
    } else {
        text = property("java.class.path");
    }
    std::vector<std::string> entries;
    std::istringstream in(text);
    // getline drops an empty last piece but keeps empty middle ones: "a:b:" gives {"a","b"}, while
    // "a::b" gives {"a","","b"}.
    for (std::string entry; std::getline(in, entry, platform_ == Platform::Linux ? ':' : ';');)
        entries.push_back(entry);
    return entries;
}

std::set<std::string> filesBelow(const std::filesystem::path& dir) {
    std::set<std::string> names;
    std::error_code error;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    // The error_code overloads end the walk at the first error instead of throwing, so a missing
    // dir gives an empty set; unreadable subdirectories are skipped.
    for (std::filesystem::recursive_directory_iterator it(dir, options, error), end; !error && it != end;
         it.increment(error))
        names.insert(std::filesystem::relative(it->path(), dir).string());
    return names;
}

void expectNoCrash(const ProcessResult& r) {
    EXPECT_FALSE(r.timedOut) << "the launcher hung";
    EXPECT_NE(r.exitCode, -1) << "the launcher ended by a signal";
    for (const char* crash : {"Unhandled exception", "page fault", "wine: Unhandled", "Assertion failed"})
        EXPECT_EQ(r.err.find(crash), std::string::npos) << r.err.substr(0, 2000);
}

bool permissionsCanBeEnforced() {
    // Computed once per process. A non-root user returns true without running anything; root
    // returns true only if setpriv, with the two capabilities dropped, can start /bin/true.
    static const bool enforceable =
        geteuid() != 0 ||
        runProcess({kSetpriv, "--bounding-set", kDroppedCapabilities, "--", "/bin/true"}, {}).exitCode == 0;
    return enforceable;
}

ProcessResult runUnprivileged(const Workspace& ws, const std::string& launcher, const std::vector<std::string>& args,
                              std::map<std::string, std::string> environment) {
    LaunchCommand launch = ws.command(launcher, args, std::move(environment));
    // As root, the workspace command runs after setpriv's "--"; the environment is passed on
    // unchanged.
    if (geteuid() == 0)
        launch.argv.insert(launch.argv.begin(), {kSetpriv, "--bounding-set", kDroppedCapabilities, "--"});
    return runProcess(launch.argv, launch.environment);
}

std::filesystem::path vmOptionsFileOf(const std::string& launcher) {
    std::filesystem::path path(launcher);
    // Only ".exe" is stripped, so "app" and "app.exe" both give "app.vmoptions", while "app.sh"
    // gives "app.sh.vmoptions".
    if (path.extension() == ".exe") path.replace_extension();
    return path.string() + ".vmoptions";
}

const char kSceneMessages[] =
    "app.type = 2\n"
    "message.1005 = VM failed\n"
    "message.1006 = Missing {0}\n"
    "message.1009 = Cannot prepare: {0}\n"
    "message.1015 = No temporary directory\n"
    "message.1016 = No Java {0}\n"
    "message.1019 = Check the variable\n"
    "message.1021 = Runtime unusable\n";

// record reads ws, so ws must be declared before record in Scene, as it is.
Scene::Scene(Platform platform) : ws(platform), record(ws), launcher(ws.launcherName("app")) {}

bool Scene::ready() const {
    if (ws.templatePath().empty()) return false;
    if (ws.platform() == Platform::Linux) return true;
    const char* fakeJvm = std::getenv("ZELTO_FAKE_JVM_DLL");
    // An empty variable counts as unset and falls back to the built jvm.dll.
    return std::filesystem::exists(fakeJvm && *fakeJvm ? fakeJvm : ZELTO_WINDOWS_BUILD_DIR "/fakejvm/jvm.dll");
}

bool Scene::pack(const std::string& config, const std::vector<std::string>& files) {
    std::vector<std::string> extra;
    for (const std::string& file : files) {
        extra.push_back("--file");
        extra.push_back(file);
    }
    // The messages come after the runtime configuration and before `config`, so a test's own lines
    // can override either.
    ProcessResult packed = ws.pack(ws.runtimeConfig() + kSceneMessages + config, launcher, extra);
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    return packed.exitCode == 0;
}

ProcessResult Scene::start(const std::vector<std::string>& args, std::map<std::string, std::string> env) const {
    // record.environment writes its variable last, so an entry of the same name in env is
    // replaced.
    return ws.run(launcher, args, record.environment(std::move(env)));
}

std::vector<std::string> Scene::newFiles() const {
    std::vector<std::string> added;
    for (const std::string& name : filesBelow(ws.dir())) {
        // For a name without '/', top is the whole name; the expected tops are compared as whole
        // path components.
        std::string top = name.substr(0, name.find('/'));
        std::string base = std::filesystem::path(name).filename().string();
        // The fake runtime's notes, and the launcher's own in-use file beside what it extracted.
        bool note = base == "fake-java.runs" || base == "zelto.lock";
        // What the Java side kept of the launcher temp directory (the launcher removes it at the end) stands for it.
        if (name == "kept") continue;
        bool expected = top == "record.txt" || top == "config" || top == "run" || note;
        if (!before_.count(name) && !expected) added.push_back(name);
    }
    return added;
}

}  // namespace e2e
