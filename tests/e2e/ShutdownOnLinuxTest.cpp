// How a start of the Linux launcher ends on the real JDK with the runtime library: every ending with a splash up
// ends the process, the application's shutdown hooks still find its bundled files, and a temp directory named by
// hand is never the one removed.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "Harness.h"
#include "ImageFiles.h"
#include "Screen.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
constexpr int kHangGuardSeconds = 60;

class ShutdownFixture : public LinuxWorkspaceFixture {
protected:
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        record = ws->dir() / "record.txt";
        marker = ws->dir() / "inst" / ".tarvelkin" / "firstrun";
    }

    void pack(const std::string& config, std::vector<std::string> extra = {}) {
        for (const char* jar : {ZELTO_RECORDER_APP_JAR, ZELTO_RECORDER_EXTRA_JAR}) {
            extra.push_back("--file");
            extra.push_back(jar);
        }
        std::string full = "app.type = 2\njvm.search = B" + kJdk +
                           "\nmain.class = com.example.recorder.RecorderApp\nmessage.1005 = VM failed\n"
                           "flavour = i\ninstall.dir = " +
                           (ws->dir() / "inst").string() + "\n" + config;
        ProcessResult packed = ws->packWithRuntime(full, launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    std::map<std::string, std::string> environment(const std::string& mode) const {
        return {{"RECORDER_FILE", record.string()}, {"RECORDER_MODE", mode}, {"ZELTO_LOG", "yes"}};
    }

    std::vector<std::string> recordLines(const std::string& prefix) const {
        std::vector<std::string> lines;
        std::istringstream text(readFile(record));
        for (std::string line; std::getline(text, line);)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    std::string log() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) text += readFile(entry.path());
        return text;
    }

    fs::path record, marker;
};

// Every way a start ends, with the native splash up and polling the VM: main returns, main throws, System.exit,
// the first run declines or throws, the VM fails after it was made. The splash closes on its own only at the end
// (automatic closing off), and the application waits until the splash thread is attached to the VM.
struct SplashEnding {
    const char* name;
    const char* mode;
    const char* firstRun;  // RECORDER_FIRSTRUN; null: no first run due
    std::string config;
    int exitCode;
    bool mainRuns;
};

class SplashEndingOnLinux : public ShutdownFixture, public ::testing::WithParamInterface<SplashEnding> {};

TEST_P(SplashEndingOnLinux, HidesTheSplashAndEndsTheProcess) {
    const SplashEnding& c = GetParam();
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    writeFile(ws->dir() / "splash.bmp", test_images::bmpFile(64, 32, [](int, int) { return 0x2060C0u; }));
    pack("splash.enabled = 1\nsplash.auto.off = 0\n" + c.config,
         {"--splash-bitmap", (ws->dir() / "splash.bmp").string()});
    if (c.firstRun) {
        fs::create_directories(marker.parent_path());
        writeFile(marker, "");
    }
    std::map<std::string, std::string> env = environment(c.mode);
    env["DISPLAY"] = display.name();
    env["RECORDER_SPLASH"] = "1";
    if (c.firstRun) env["RECORDER_FIRSTRUN"] = c.firstRun;
    LaunchCommand launch = ws->command(launcher, {"splash"}, env);
    BackgroundProcess app(launch.argv, launch.environment);
    ProcessResult ended = app.wait(kHangGuardSeconds);
    ASSERT_FALSE(ended.timedOut) << "the start never ended\n" << log();
    EXPECT_EQ(ended.exitCode, c.exitCode) << ended.err;
    EXPECT_EQ(recordLines("main [").size(), c.mainRuns ? 1u : 0u) << readFile(record);
    if (c.firstRun) {
        EXPECT_EQ(recordLines("firstrun marker=").size(), 1u) << readFile(record);
    }
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{}) << log();
}

INSTANTIATE_TEST_SUITE_P(Linux, SplashEndingOnLinux,
                         ::testing::Values(SplashEnding{"MainReturns", "print", nullptr, "", 0, true},
                                           SplashEnding{"MainThrows", "throw", nullptr, "", 1, true},
                                           SplashEnding{"SystemExit", "exit", nullptr, "", 3, true},
                                           SplashEnding{"FirstRunGoesOn", "print", "true", "", 0, true},
                                           SplashEnding{"FirstRunDeclines", "print", "false", "", 0, false},
                                           SplashEnding{"FirstRunThrows", "print", "throw", "", 0, false},
                                           SplashEnding{"VmFailsAfterCreation", "print", nullptr,
                                                        "main.class = com.example.Missing\nclasspath = A0extra.jar\n",
                                                        1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An application saves its settings from a shutdown hook whose class lives in a second bundled archive and is
// loaded only then, and reads a bundled file: the launcher temp directory must still be there, however the start
// ends, and gone after.
struct HookEnding {
    const char* name;
    const char* mode;
    int exitCode;
};

class HookEndingOnLinux : public ShutdownFixture, public ::testing::WithParamInterface<HookEnding> {};

TEST_P(HookEndingOnLinux, TheHookStillReadsBundledFilesAndTheDirectoryGoesAfter) {
    const HookEnding& c = GetParam();
    writeFile(ws->dir() / "settings.txt", "kept");
    pack("", {"--file", (ws->dir() / "settings.txt").string()});
    std::map<std::string, std::string> env = environment(c.mode);
    env["RECORDER_HOOK"] = "300";  // long after any clean-up of the library's own would have run beside it
    env["RECORDER_HOOK_FILE"] = "settings.txt";
    ProcessResult ended = ws->run(launcher, {}, env);
    EXPECT_EQ(ended.exitCode, c.exitCode) << ended.err;
    EXPECT_EQ(recordLines("hook "), std::vector<std::string>{"hook saved read=kept"}) << readFile(record);
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{}) << log();
}

INSTANTIATE_TEST_SUITE_P(Linux, HookEndingOnLinux,
                         ::testing::Values(HookEnding{"MainReturns", "print", 0}, HookEnding{"MainThrows", "throw", 1},
                                           HookEnding{"SystemExit", "exit", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

class SignalHookOnLinux : public ShutdownFixture {};

// A start terminated by a signal once the VM runs: the VM runs the hooks, then exits.
TEST_F(SignalHookOnLinux, ASignalOnceTheVmRunsStillRunsTheHookFirst) {
    writeFile(ws->dir() / "settings.txt", "kept");
    pack("", {"--file", (ws->dir() / "settings.txt").string()});
    std::map<std::string, std::string> env = environment("wait");
    env["RECORDER_HOOK"] = "300";
    env["RECORDER_HOOK_FILE"] = "settings.txt";
    env["RECORDER_STOP"] = (ws->dir() / "never").string();
    LaunchCommand launch = ws->command(launcher, {"signal"}, env);
    BackgroundProcess app(launch.argv, launch.environment);
    ASSERT_TRUE(pollUntil([&] { return !recordLines("main [").empty() || app.finished(); }, kHangGuardSeconds));
    app.signal(SIGTERM);
    ProcessResult ended = app.wait(kHangGuardSeconds);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(recordLines("hook "), std::vector<std::string>{"hook saved read=kept"}) << readFile(record);
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{}) << log();
}

// A folder of the user's named as the launcher temp directory by hand, in each place a user can give VM options:
// it and its neighbours stay as they are; the start's own directory is removed as always.
struct HandSetCase {
    const char* name;
    const char* where;  // "switch" (-J), "vmoptions" (the launcher's options file), "environment" (_JAVA_OPTIONS)
};

class HandSetTempDirOnLinux : public ShutdownFixture, public ::testing::WithParamInterface<HandSetCase> {};

TEST_P(HandSetTempDirOnLinux, IsNeverRemovedNorCleanedBeside) {
    const HandSetCase& c = GetParam();
    fs::path precious = ws->dir() / "precious";
    fs::create_directories(precious / "sub");
    writeFile(precious / "sub" / "work.txt", "work");
    // A neighbour that looks like an abandoned launcher directory of long ago.
    fs::path neighbour = ws->dir() / "ztoOLD1.tmp_dir1";
    fs::create_directories(neighbour);
    writeFile(neighbour / "mine.txt", "mine");
    fs::last_write_time(neighbour, fs::file_time_type::clock::now() - std::chrono::hours(24 * 10));
    std::string option = "-Dzelto.tempDir=" + precious.string();
    pack("vm.jswitches = 1\n");
    std::vector<std::string> args = {"handset"};
    std::map<std::string, std::string> env = environment("print");
    if (std::string(c.where) == "switch") args.push_back("-J" + option);
    if (std::string(c.where) == "vmoptions") writeFile(launcher + ".vmoptions", option + "\n");
    if (std::string(c.where) == "environment") env["_JAVA_OPTIONS"] = option;
    ProcessResult ended = ws->run(launcher, args, env);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(readFile(precious / "sub" / "work.txt"), "work");
    EXPECT_EQ(readFile(neighbour / "mine.txt"), "mine");
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{}) << log();
    if (std::string(c.where) != "environment") {
        // The launcher left the option out: the application sees the directory the launcher made.
        std::vector<std::string> mains = recordLines("main [");
        ASSERT_EQ(mains.size(), 1u) << readFile(record);
        EXPECT_NE(mains[0].find("tempdir=" + ws->launcherTempDir().string() + "/zto"), std::string::npos) << mains[0];
        EXPECT_NE(log().find("ignored VM option " + option + ": the launcher sets the zelto.* properties itself"),
                  std::string::npos)
            << log();
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, HandSetTempDirOnLinux,
                         ::testing::Values(HandSetCase{"JSwitch", "switch"}, HandSetCase{"VmOptionsFile", "vmoptions"},
                                           HandSetCase{"JavaOptionsVariable", "environment"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
