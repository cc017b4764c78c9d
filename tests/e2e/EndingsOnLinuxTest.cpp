// Every way a start of the Linux launcher ends, with bundled files: afterwards
// no launcher temp directory of that start is left in the temporary directory.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

#include "Harness.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
// Thin alias of the harness helper; each check compares its result with an empty list once the
// start has ended.
std::vector<std::string> launcherTempDirectories(const fs::path& root) { return launcherTempDirectoriesBelow(root); }

// config is appended to the fixed settings in pack, mode reaches the recorder through
// RECORDER_MODE, and exitCode and message are what the finished run must show.
struct EndingCase {
    const char* name;
    std::string config;  // besides the main class and messages
    const char* mode;    // what the recorder application does
    int exitCode;
    const char* message;  // on standard error; empty for none
    // When false, pack adds --no-runtime; LauncherClassMissing uses this to get "No launcher
    // class".
    bool withRuntime = true;
};

// Every case builds on the same jvm.search line except NoJavaFound, whose path holds no runtime;
// its message 1016 "No Java {0}" is filled in with the error number, giving "No Java 64" with exit
// code 83.
std::vector<EndingCase> endingCases() {
    const std::string jdk = "jvm.search = B" + kJdk + "\n";
    return {
        {"NormalEnd", jdk, "", 0, ""},
        {"ExceptionFromMain", jdk, "throw", 1, "VM failed"},
        {"MainClassMissing", jdk + "main.class = com.example.Missing\nclasspath = A0extra.jar\n", "", 1, "VM failed"},
        {"RequiredClassPathFileMissing", jdk + "classpath = A1missing.jar\n", "", 1, "Missing entry"},
        {"VmCreationFails", jdk + "vm.options = -Xss1k\n", "", 1, "VM failed"},
        {"NoJavaFound", "jvm.search = B/no/such/jre\n", "", 83, "No Java 64"},
        {"LauncherClassMissing", jdk, "", 1, "No launcher class", false},
    };
}

class EndingFixture : public LinuxWorkspaceFixture {
protected:
    void pack(const std::string& config, bool withRuntime) {
        // Each message key gets its own short text, so the check on standard error tells the
        // failures apart; the case's config is appended after these settings.
        std::string full =
            "app.type = 2\nmain.class = com.example.recorder.RecorderApp\nmessage.1005 = VM failed\n"
            "message.1006 = Missing entry {0}\nmessage.1010 = No launcher class\nmessage.1016 = No Java {0}\n" +
            config;
        // The recorder jar is bundled as a file, so every start has something to extract into a
        // launcher temp directory.
        std::vector<std::string> extra = {"--file", ZELTO_RECORDER_APP_JAR};
        if (!withRuntime) extra.push_back("--no-runtime");
        ProcessResult packed = ws->packWithRuntime(full, launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    // The recorder writes to the workspace's record.txt and acts on mode; NormalEnd passes an
    // empty mode.
    std::map<std::string, std::string> environment(const std::string& mode) const {
        return {{"RECORDER_FILE", (ws->dir() / "record.txt").string()}, {"RECORDER_MODE", mode}};
    }
};

class EndingOnLinux : public EndingFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingOnLinux, LeavesNoTempDirectory) {
    const EndingCase& c = GetParam();
    pack(c.config, c.withRuntime);
    ProcessResult r = ws->run(launcher, {}, environment(c.mode));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // An empty message skips the check on standard error.
    if (*c.message) {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Whatever the ending, no launcher temp directory of this start may remain below the
    // workspace's temp directory.
    EXPECT_EQ(launcherTempDirectories(ws->tmpDir()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Linux, EndingOnLinux, ::testing::ValuesIn(endingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The start is held before the VM exists: its runtime's "java -version" never answers.
class SignalEndingOnLinux : public EndingFixture, public ::testing::WithParamInterface<int> {
protected:
    // The fake java writes its pid to a .new file and then renames it, so probe.pid only ever
    // appears complete; exec sleep keeps that pid, which endProbe kills later.
    fs::path hangingRuntime() {
        fs::path home = ws->dir() / "slowjre";
        fs::create_directories(home / "bin");
        writeFile(home / "bin" / "java", "#!/bin/sh\necho $$ > '" + probePid().string() + ".new'\nmv '" +
                                             probePid().string() + ".new' '" + probePid().string() +
                                             "'\nexec sleep 60\n");
        fs::permissions(home / "bin" / "java", fs::perms::owner_all);
        return home;
    }
    fs::path probePid() const { return ws->dir() / "probe.pid"; }
    // The sleeping fake java is killed by its recorded pid once the launcher has ended; if it
    // never wrote the file, nothing is done.
    void endProbe() const {
        if (fs::exists(probePid())) ::kill(std::stoi(readFile(probePid())), SIGKILL);
    }
};

TEST_P(SignalEndingOnLinux, BeforeTheVmRemovesTheTempDirectoryAndEndsByTheSignal) {
    int signal = GetParam();
    pack("jvm.search = B" + hangingRuntime().string() + "\n", true);
    LaunchCommand launch = ws->command(launcher, {}, environment(""));
    BackgroundProcess start(launch.argv, launch.environment);
    // Once the pid file exists the launcher is waiting on the version probe, and exactly one temp
    // directory must already exist at that point.
    ASSERT_TRUE(pollUntil([&] { return fs::exists(probePid()); }, 60));
    ASSERT_EQ(launcherTempDirectories(ws->tmpDir()).size(), 1u);
    start.signal(signal);
    ProcessResult ended = start.wait(60);
    endProbe();
    // The launcher must end by the same signal it received, not by an exit code, and must still
    // have removed its temp directory.
    EXPECT_EQ(ended.signal, signal) << ended.err;
    EXPECT_EQ(launcherTempDirectories(ws->tmpDir()), std::vector<std::string>{});
    for (const auto& entry : fs::recursive_directory_iterator(ws->tmpDir()))  // nor the probe's output file
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

// Test names come from sigabbrev_np, so SIGTERM becomes "TERM".
INSTANTIATE_TEST_SUITE_P(Linux, SignalEndingOnLinux, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace e2e
