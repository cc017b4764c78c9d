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
    bool vmEnds;  // the VM ends the process (System.exit, and the launcher's own ending through it after an exception)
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
    // Where the VM ends the process, it calls the launcher's exit hook, which removes the directory: the launcher's
    // own exit path, whatever C runtime the VM was built with.
    std::string text = log();
    size_t hook = text.find("the VM ends the process with exit code " + std::to_string(c.exitCode));
    EXPECT_EQ(hook != std::string::npos, c.vmEnds) << text;
    if (c.vmEnds) {
        EXPECT_NE(text.find("removing ", hook), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, HookEndingOnLinux,
                         ::testing::Values(HookEnding{"MainReturns", "print", 0, false},
                                           HookEnding{"MainThrows", "throw", 1, true},
                                           HookEnding{"SystemExit", "exit", 3, true}),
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

// A zelto.* value given by hand, in each place a user or the environment can give the VM options: the launcher's
// own (-J, its options file) leave it out with a log line; the VM's own (the environment variables it reads, an
// options file named with -XX:VMOptionsFile) are overruled once the VM exists. The application sees the launcher's
// values only, whatever it acts on: the named folder, file and its neighbours stay as they are.
struct HandSetCase {
    const char* name;
    const char* where;  // "switch" (-J), "vmoptions" (the launcher's options file), an environment variable the VM
                        // or `java` reads, "optionsfile" (-XX:VMOptionsFile= in the launcher's options file),
                        // "optionsfile-env" (the same named in _JAVA_OPTIONS)
};

class HandSetTempDirOnLinux : public ShutdownFixture, public ::testing::WithParamInterface<HandSetCase> {
protected:
    // Puts `options` (blank-separated) where the case gives them; true when the launcher itself reads them.
    bool giveByHand(const std::string& options, std::vector<std::string>& args,
                    std::map<std::string, std::string>& env) {
        std::string where = GetParam().where;
        fs::path file = ws->dir() / "hand.vmoptions";
        writeFile(file, options + "\n");
        if (where == "switch") {
            std::istringstream words(options);
            for (std::string word; words >> word;) args.push_back("-J" + word);
        } else if (where == "vmoptions") {
            writeFile(launcher + ".vmoptions", options + "\n");
        } else if (where == "optionsfile") {
            writeFile(launcher + ".vmoptions", "-XX:VMOptionsFile=" + file.string() + "\n");
        } else if (where == "optionsfile-env") {
            env["_JAVA_OPTIONS"] = "-XX:VMOptionsFile=" + file.string();
        } else {
            env[where] = options;
        }
        return where == "switch" || where == "vmoptions";
    }
};

TEST_P(HandSetTempDirOnLinux, IsNeverRemovedNorCleanedBeside) {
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
    bool launcherReads = giveByHand(option, args, env);
    ProcessResult ended = ws->run(launcher, args, env);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(readFile(precious / "sub" / "work.txt"), "work");
    EXPECT_EQ(readFile(neighbour / "mine.txt"), "mine");
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{}) << log();
    // The application sees the directory the launcher made.
    std::vector<std::string> mains = recordLines("main [");
    ASSERT_EQ(mains.size(), 1u) << readFile(record);
    EXPECT_NE(mains[0].find("tempdir=" + ws->launcherTempDir().string() + "/zto"), std::string::npos) << mains[0];
    if (launcherReads) {
        EXPECT_NE(log().find("ignored VM option " + option + ": the launcher sets the zelto.* properties itself"),
                  std::string::npos)
            << log();
    }
}

// The files the runtime library writes or removes: the hand-over file it watches (with single-instance mode, where
// the launcher names its own, and without, where it names none) and the user's VM options file it saves.
TEST_P(HandSetTempDirOnLinux, NamedFilesAreNeverActedOn) {
    fs::path victim = ws->dir() / "victim.txt";
    writeFile(victim, "the user's work\n");
    for (bool singleInstance : {true, false}) {
        SCOPED_TRACE(singleInstance ? "single instance" : "several instances");
        fs::remove(record);
        pack(std::string("vm.jswitches = 1\nsingle.instance = ") + (singleInstance ? "1" : "0") + "\n");
        std::vector<std::string> args = {"handset"};
        std::map<std::string, std::string> env = environment("print");
        env["RECORDER_PROPERTIES"] = "1";
        giveByHand("-Dzelto.processCommFile=" + victim.string() + " -Dzelto.userVmOptions=" + victim.string(), args,
                   env);
        ProcessResult ended = ws->run(launcher, args, env);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        std::vector<std::string> seen = recordLines("properties ");
        ASSERT_EQ(seen.size(), 1u) << readFile(record) << log();
        EXPECT_EQ(seen[0].find("zelto.processCommFile=" + victim.string()), std::string::npos) << seen[0];
        EXPECT_EQ(seen[0].find("zelto.userVmOptions=" + victim.string()), std::string::npos) << seen[0];
        // With single-instance mode the launcher's own file in its private directory; without, none at all.
        EXPECT_EQ(seen[0].find("zelto.processCommFile=/") != std::string::npos, singleInstance) << seen[0];
        EXPECT_EQ(seen[0].find("zelto.processCommFile=") != std::string::npos, singleInstance) << seen[0];
        EXPECT_EQ(readFile(victim), "the user's work\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, HandSetTempDirOnLinux,
                         ::testing::Values(HandSetCase{"JSwitch", "switch"}, HandSetCase{"VmOptionsFile", "vmoptions"},
                                           HandSetCase{"JavaOptionsVariable", "_JAVA_OPTIONS"},
                                           HandSetCase{"ToolOptionsVariable", "JAVA_TOOL_OPTIONS"},
                                           HandSetCase{"JdkJavaOptionsVariable", "JDK_JAVA_OPTIONS"},
                                           HandSetCase{"OptionsFileNamedInTheLaunchersFile", "optionsfile"},
                                           HandSetCase{"OptionsFileNamedInTheEnvironment", "optionsfile-env"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
