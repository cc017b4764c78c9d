// Support of the bad-input tables: what the Java side was handed on either
// platform, the files a start left behind, and starts that cannot write where
// file permissions forbid it (also when the tests run as root).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Harness.h"

namespace e2e {

// Reads what a start handed over: the test application's record on Linux (the
// real JDK), the recording test VM library's record under Wine.
class JavaSideRecord {
public:
    explicit JavaSideRecord(const Workspace& ws);

    // Environment entries that make the Java side record into this record.
    std::map<std::string, std::string> environment(std::map<std::string, std::string> extra = {}) const;
    std::vector<std::string> mainArgs() const;
    // The value of a system property given as "-Dname=value", or "<absent>".
    std::string property(const std::string& name) const;
    // The class path entries in order (an empty last piece is dropped).
    std::vector<std::string> classPath() const;
    bool exists() const { return std::filesystem::exists(path_); }

private:
    std::vector<std::string> linesAfter(const std::string& prefix) const;
    Platform platform_;
    std::filesystem::path path_;
};

// The launcher's temp-directory and launcher-directory view: every path below
// `dir`, relative to it.
std::set<std::string> filesBelow(const std::filesystem::path& dir);

// The process ended on its own: no hang, no signal, no Wine crash report.
void expectNoCrash(const ProcessResult& r);

// True when starts can be made subject to file permissions (not root, or root
// without the capabilities that override them).
bool permissionsCanBeEnforced();
// Runs the launcher like Workspace::run, but without the root capabilities
// that override file permissions.
ProcessResult runUnprivileged(const Workspace& ws, const std::string& launcher, const std::vector<std::string>& args,
                              std::map<std::string, std::string> environment = {});

// The launcher's options file ("app.vmoptions" beside "app" and "app.exe").
std::filesystem::path vmOptionsFileOf(const std::string& launcher);

// One platform's workspace with a launcher "app" that finds a Java runtime
// (the real JDK, or the test doubles under Wine) and says which message it shows.
class Scene {
public:
    explicit Scene(Platform platform);

    // False when this platform's template or test doubles were not built.
    bool ready() const;
    std::string nl() const { return ws.platform() == Platform::Windows ? "\r\n" : "\n"; }
    // Packs "app" from the runtime configuration, the messages and `config`
    // (later lines win); false (with a test failure) when the builder refused.
    bool pack(const std::string& config, const std::vector<std::string>& files = {});
    ProcessResult start(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) const;
    // Takes note of the files below the workspace; newFiles() tells what came since,
    // apart from the Java side's record, the version cache, the lock files and
    // the test doubles' notes of their runs.
    void remember() { before_ = filesBelow(ws.dir()); }
    std::vector<std::string> newFiles() const;

    Workspace ws;
    JavaSideRecord record;
    std::string launcher;

private:
    std::set<std::string> before_;
};

extern const char kSceneMessages[];

// The test name of a (platform, case) parameter: the case's own name.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<std::tuple<Platform, Case>>& info) {
    return std::get<1>(info.param).name;
}

}  // namespace e2e
