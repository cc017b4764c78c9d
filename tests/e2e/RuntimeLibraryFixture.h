// The fixture of the suites that start a plain application (no launcher code) packed with
// the Java runtime library, by the Linux launcher on the real JDK.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

#include "Harness.h"
#include "WorkspaceFixture.h"

namespace e2e {

namespace fs = std::filesystem;

// Each pack in this fixture puts this JDK after "B" in jvm.search, so the suites need a JDK at
// this path.
inline const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
// regex_match must cover the whole name: "ztoLINK00.tmp_dir1" matches, and "ztoLINK00.tmp_dir1x"
// does not.
inline const std::regex kLauncherTempName("zto[0-9A-Za-z]+\\.tmp_dir[0-9]+");
inline constexpr int kHangGuardSeconds = 120;

class RuntimeLibraryOnLinux : public LinuxWorkspaceFixture {
protected:
    // record and stop are only paths here. The environment hands them to the application, and
    // tests create stop to let a waiting start end.
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        record = ws->dir() / "record.txt";
        stop = ws->dir() / "stop";
    }

    // The caller's config comes after the fixed lines. A failed ASSERT returns from pack only, so
    // the calling test goes on.
    void pack(const std::string& config, std::vector<std::string> extra = {}) {
        extra.push_back("--file");
        extra.push_back(ZELTO_RECORDER_APP_JAR);
        std::string fullConfig = "app.type = 2\njvm.search = B" + kJdk +
                                 "\nmain.class = com.example.recorder.RecorderApp\n"
                                 "message.1005 = VM failed\nmessage.1010 = No main class\n" +
                                 config;
        ProcessResult packed = ws->packWithRuntime(fullConfig, launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    std::map<std::string, std::string> environment(const std::string& mode) const {
        return {{"RECORDER_FILE", record.string()}, {"RECORDER_MODE", mode}, {"RECORDER_STOP", stop.string()}};
    }

    ProcessResult start(const std::vector<std::string>& args, const std::string& mode = "") const {
        return ws->run(launcher, args, environment(mode));
    }

    // The start is always in "wait" mode and keeps running beside the test.
    std::unique_ptr<BackgroundProcess> startBeside(const std::vector<std::string>& args) const {
        LaunchCommand launch = ws->command(launcher, args, environment("wait"));
        return std::make_unique<BackgroundProcess>(launch.argv, launch.environment);
    }

    std::vector<std::string> recordLines(const std::string& prefix) const {
        std::vector<std::string> lines;
        std::istringstream text(readFile(record));
        for (std::string line; std::getline(text, line);)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    // At least count lines, so polling also passes when more lines than expected have come.
    bool recordHolds(const std::string& prefix, size_t count) const { return recordLines(prefix).size() >= count; }

    // Names are returned in directory order, which is unspecified; callers sort them before
    // comparing.
    std::vector<std::string> launcherTempDirectories() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(ws->launcherTempDir())) {
            std::string name = entry.path().filename().string();
            if (std::regex_match(name, kLauncherTempName)) names.push_back(name);
        }
        return names;
    }

    fs::path record;
    fs::path stop;
};

// For {"a b", ""} the result is "[a b][]", so empty arguments and spaces stay visible.
inline std::string bracketed(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "[" + arg + "]";
    return text;
}

}  // namespace e2e
