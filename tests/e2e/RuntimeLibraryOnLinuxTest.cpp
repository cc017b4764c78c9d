// A plain application (no launcher code) packed with the Java runtime library and
// started by the Linux launcher on the real JDK: hand-overs from later starts,
// output redirection, the clean-up of launcher temp directories, and failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <regex>

#include "Harness.h"
#include "ImageFiles.h"
#include "RuntimeLibraryFixture.h"
#include "Screen.h"

namespace e2e {
namespace {

TEST_F(RuntimeLibraryOnLinux, LaterStartsHandOverTheirArgumentsWholeOnceAndInOrder) {
    pack("single.instance = 1\n");
    std::unique_ptr<BackgroundProcess> first = startBeside({"first"});
    ASSERT_TRUE(pollUntil([&] { return recordHolds("main ", 1) || first->finished(); }, kHangGuardSeconds));
    ASSERT_FALSE(first->finished()) << first->wait().err;

    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        std::vector<std::string> args = {"n" + std::to_string(i),
                                         "two words",
                                         "say \"hi\" " + std::to_string(i),
                                         "it's",
                                         "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD",
                                         "",
                                         "C:\\dir\\",
                                         "--opt='x y'"};
        args.resize(2 + static_cast<size_t>(i % 7));
        ProcessResult second = start(args);
        ASSERT_EQ(second.exitCode, 0) << "start " << i << ": " << second.err;
        expected.push_back("handover " + bracketed(args));
    }
    // No line of the tokenizer's rules can hold this one; the exact records can.
    ASSERT_EQ(start({"fine", "both \"kinds\" of 'quote'"}).exitCode, 0);
    expected.push_back("handover [fine][both \"kinds\" of 'quote']");
    ASSERT_EQ(start({"last"}).exitCode, 0);
    expected.push_back("handover [last]");

    EXPECT_TRUE(pollUntil([&] { return recordHolds("handover ", expected.size()); }, kHangGuardSeconds));
    writeFile(stop, "");
    ProcessResult ended = first->wait(kHangGuardSeconds);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(recordLines("handover "), expected);
    std::vector<std::string> mains = recordLines("main ");
    ASSERT_EQ(mains.size(), 2u) << readFile(record);
    EXPECT_EQ(mains[0].rfind(
                  "main [first] command=" + launcher + " launcher=true tempdir=" + ws->launcherTempDir().string(), 0),
              0u)
        << mains[0];
    EXPECT_EQ(mains[1], "main done");
}

// A relative file argument only means something beside the directory it was typed
// in: the listener gets the later start's own directory, not the configured
// working directory the launcher moves to, nor the running instance's.
TEST_F(RuntimeLibraryOnLinux, ALaterStartHandsOverTheDirectoryItWasStartedIn) {
    fs::create_directories(ws->dir() / "work");
    fs::path documents = ws->dir() / "docs \xC3\xA9t\xC3\xA9";
    fs::create_directories(documents);
    writeFile(documents / "file.txt", "x");
    pack("single.instance = 1\nworking.dir = work\n");
    std::unique_ptr<BackgroundProcess> first = startBeside({"first"});
    ASSERT_TRUE(pollUntil([&] { return recordHolds("main ", 1) || first->finished(); }, kHangGuardSeconds));
    ASSERT_FALSE(first->finished()) << first->wait().err;

    ProcessResult second;
    {
        InDirectory typedIn(documents);
        second = start({"file.txt"});
    }
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(pollUntil([&] { return recordHolds("handover ", 1); }, kHangGuardSeconds));
    writeFile(stop, "");
    EXPECT_EQ(first->wait(kHangGuardSeconds).exitCode, 0);

    EXPECT_EQ(recordLines("handover "), std::vector<std::string>{"handover [file.txt]"});
    std::vector<std::string> directories = recordLines("directory ");
    ASSERT_EQ(directories.size(), 1u) << readFile(record);
    std::string received = directories[0].substr(std::string("directory ").size());
    EXPECT_EQ(received, fs::canonical(documents).string());
    EXPECT_TRUE(fs::exists(fs::path(received) / "file.txt"));
}

TEST_F(RuntimeLibraryOnLinux, OutputGoesToTheConfiguredFilesReplacedOrAppended) {
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "replace");
        fs::path logs = ws->dir() / (append ? "appended" : "replaced") / "logs";
        pack("redirect.stdout.enabled = 1\nredirect.stdout = " + (logs / "out.txt").string() +
             "\nredirect.stderr.enabled = 1\nredirect.stderr = " + (logs / "err.txt").string() +
             "\nredirect.append = " + (append ? "1" : "0") + "\n");
        for (int run = 0; run < 2; ++run) {
            ProcessResult printed = start({}, "print");
            ASSERT_EQ(printed.exitCode, 0) << printed.err;
            EXPECT_EQ(printed.out, "");
        }
        std::string once = "to standard output\n";
        EXPECT_EQ(readFile(logs / "out.txt"), append ? once + once : once);
        std::string onceErr = "to standard error\n";
        EXPECT_EQ(readFile(logs / "err.txt"), append ? onceErr + onceErr : onceErr);
    }
}

TEST_F(RuntimeLibraryOnLinux, KilledStartsLeaveNoTempDirectoryAfterLaterStarts) {
    pack("");
    // What the clean-up must leave alone: a link named like a launcher directory
    // pointing outside, and a directory of another user (only a privileged run can make one).
    fs::path outside = ws->dir() / "outside";
    fs::create_directories(outside);
    writeFile(outside / "keep.txt", "kept");
    fs::create_symlink(outside, ws->launcherTempDir() / "ztoLINK00.tmp_dir1");
    fs::path foreign = ws->launcherTempDir() / "ztoFORE00.tmp_dir2";
    fs::create_directories(foreign / "sub");
    writeFile(foreign / "sub" / "data.bin", "data");
    bool foreignMade = chown(foreign.c_str(), 65534, 65534) == 0;
    fs::last_write_time(foreign, fs::file_time_type::clock::now() - std::chrono::hours(24 * 10));

    std::vector<std::unique_ptr<BackgroundProcess>> starts;
    for (int i = 0; i < 10; ++i) starts.push_back(startBeside({"start" + std::to_string(i)}));
    ASSERT_TRUE(pollUntil([&] { return recordHolds("main ", starts.size()); }, kHangGuardSeconds)) << readFile(record);
    for (size_t i = 0; i < starts.size(); i += 2) starts[i]->kill();
    writeFile(stop, "");
    for (size_t i = 0; i < starts.size(); ++i) {
        ProcessResult ended = starts[i]->wait(kHangGuardSeconds);
        if (i % 2 == 1) {
            EXPECT_EQ(ended.exitCode, 0) << ended.err;
        }
    }

    std::vector<std::string> expectedLeft = {"ztoLINK00.tmp_dir1"};
    if (foreignMade) expectedLeft.push_back("ztoFORE00.tmp_dir2");
    std::sort(expectedLeft.begin(), expectedLeft.end());
    // Each start spends a bounded time on earlier directories and leaves the rest to the next one.
    std::vector<std::string> left;
    for (int next = 0; next < 20 && left != expectedLeft; ++next) {
        ProcessResult ended = start({"next"});
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        left = launcherTempDirectories();
        std::sort(left.begin(), left.end());
    }
    EXPECT_EQ(left, expectedLeft);
    EXPECT_TRUE(fs::is_symlink(ws->launcherTempDir() / "ztoLINK00.tmp_dir1"));
    EXPECT_EQ(readFile(outside / "keep.txt"), "kept");
    if (foreignMade) {
        EXPECT_EQ(readFile(foreign / "sub" / "data.bin"), "data");
    }
}

// An application that never hides the splash itself: the library hides it when main is over,
// so the launcher's splash thread lets go of the VM and the process ends.
TEST_F(RuntimeLibraryOnLinux, AStartWithTheSplashEndsWhenMainReturnsOrThrows) {
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    writeFile(ws->dir() / "splash.bmp", test_images::bmpFile(64, 32, [](int, int) { return 0x2060C0u; }));
    pack("splash.enabled = 1\n", {"--splash-bitmap", (ws->dir() / "splash.bmp").string()});
    for (const std::string mode : {"print", "throw"}) {
        SCOPED_TRACE(mode);
        std::map<std::string, std::string> env = environment(mode);
        env["DISPLAY"] = display.name();
        LaunchCommand launch = ws->command(launcher, {}, env);
        BackgroundProcess app(launch.argv, launch.environment);
        ProcessResult ended = app.wait(30);
        EXPECT_FALSE(ended.timedOut) << ended.err;
        EXPECT_EQ(ended.exitCode, mode == "print" ? 0 : 1) << ended.err;
    }
}

// The launcher marks its directory as in use for its whole life: an application that opens and
// closes the files of its own directory (the lock file among them) keeps it, with or without the library,
// also on a system without open-file-description locks (where the lock an application's close can release is
// backed by the owner the launcher records in the lock file).
TEST_F(RuntimeLibraryOnLinux, ARunningStartKeepsItsTempDirectoryWhateverItReads) {
    pack("");
    for (bool withoutOfdLocks : {false, true}) {
        SCOPED_TRACE(withoutOfdLocks ? "without open-file-description locks" : "with open-file-description locks");
        fs::remove(record);
        fs::remove(stop);
        LaunchCommand launch = ws->command(launcher, {"running"}, environment("wait"));
        if (withoutOfdLocks) launch.environment["LD_PRELOAD"] = ZELTO_NO_OFD_LOCKS_LIBRARY;
        BackgroundProcess running(launch.argv, launch.environment);
        ASSERT_TRUE(
            pollUntil([&] { return recordHolds("main [running]", 1) || running.finished(); }, kHangGuardSeconds));
        std::vector<std::string> before = launcherTempDirectories();
        ASSERT_EQ(before.size(), 1u);
        fs::path own = ws->launcherTempDir() / before[0];
        // Days old: only the launcher's lock (or its record of the owner) tells that it is in use.
        fs::last_write_time(own, fs::file_time_type::clock::now() - std::chrono::hours(48));
        fs::last_write_time(own / "zelto.lock", fs::file_time_type::clock::now() - std::chrono::hours(48));
        // An abandoned directory beside it: once a later start has removed that one, its clean-up has run.
        fs::path abandoned = ws->launcherTempDir() / "ztoGONE0.tmp_dir1";
        fs::create_directories(abandoned);
        writeFile(abandoned / "zelto.lock", "");
        fs::last_write_time(abandoned / "zelto.lock", fs::file_time_type::clock::now() - std::chrono::hours(48));
        for (int next = 0; next < 20 && fs::exists(abandoned); ++next) {
            ProcessResult later = start({"next"});
            EXPECT_EQ(later.exitCode, 0) << later.err;
        }
        ASSERT_FALSE(fs::exists(abandoned));
        EXPECT_TRUE(fs::exists(own / fs::path(ZELTO_RECORDER_APP_JAR).filename())) << own;
        EXPECT_TRUE(fs::exists(own / "zelto.lock")) << own;
        writeFile(stop, "");
        ProcessResult ended = running.wait(kHangGuardSeconds);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_FALSE(fs::exists(own));
    }
}

// A suite launcher runs the application's first-run handlers while its marker exists. Once every handler
// returned true the marker is gone and the next start goes straight to main; a handler's false keeps it.
TEST_F(RuntimeLibraryOnLinux, TheFirstRunIsDoneOnceUnlessAHandlerStopsIt) {
    fs::path marker = ws->dir() / "inst" / ".tarvelkin" / "firstrun";
    fs::create_directories(marker.parent_path());
    writeFile(marker, "");
    pack("flavour = i\ninstall.dir = " + (ws->dir() / "inst").string() + "\n");
    const std::string given = "firstrun marker=" + marker.string();

    std::map<std::string, std::string> refusing = environment("");
    refusing["RECORDER_FIRSTRUN"] = "false";
    for (int run = 0; run < 2; ++run) {
        ProcessResult stopped = ws->run(launcher, {}, refusing);
        EXPECT_EQ(stopped.exitCode, 0) << stopped.err;
    }
    EXPECT_EQ(recordLines("firstrun "), std::vector<std::string>(2, given));
    EXPECT_EQ(recordLines("main "), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(marker));

    fs::remove(record);
    for (int run = 0; run < 2; ++run) {
        ProcessResult started = start({"run" + std::to_string(run)});
        EXPECT_EQ(started.exitCode, 0) << started.err;
    }
    EXPECT_EQ(recordLines("firstrun "), std::vector<std::string>{given});
    EXPECT_EQ(recordLines("main [run").size(), 2u) << readFile(record);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(fs::is_directory(marker.parent_path()));
}

// The first-run handlers run with the library set up: a launcher start, output redirected.
TEST_F(RuntimeLibraryOnLinux, FirstRunHandlersRunWithTheLibrarySetUp) {
    fs::path marker = ws->dir() / "inst" / ".tarvelkin" / "firstrun";
    fs::create_directories(marker.parent_path());
    writeFile(marker, "");
    fs::path out = ws->dir() / "logs" / "out.txt";
    pack("flavour = i\ninstall.dir = " + (ws->dir() / "inst").string() +
         "\nredirect.stdout.enabled = 1\nredirect.stdout = " + out.string() + "\n");
    ProcessResult started = start({"run"});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(recordLines("firstrun-setup "), std::vector<std::string>{"firstrun-setup launcher=true tempdir=true"});
    EXPECT_EQ(started.out, "");
    EXPECT_EQ(readFile(out), "first run output\n");
    EXPECT_EQ(recordLines("main [run]").size(), 1u) << readFile(record);
}

// Without automatic closing, an application that builds its window from a thread of its own after main returned
// still has its splash: it takes a new text, and goes once the application's first window appears.
TEST_F(RuntimeLibraryOnLinux, WithoutAutoOffTheSplashOutlivesMainUntilTheFirstWindow) {
    OwnDesktop desktop;
    ASSERT_FALSE(desktop.name().empty()) << "Xvfb or the window manager did not start";
    writeFile(ws->dir() / "splash.bmp", test_images::bmpFile(64, 32, [](int, int) { return 0x2060C0u; }));
    pack("splash.enabled = 1\nsplash.auto.off = 0\n", {"--splash-bitmap", (ws->dir() / "splash.bmp").string()});
    std::map<std::string, std::string> env = environment("linger");
    env["DISPLAY"] = desktop.name();
    env["ZELTO_LOG"] = "yes";
    LaunchCommand launch = ws->command(launcher, {}, env);
    BackgroundProcess app(launch.argv, launch.environment);
    auto log = [&] {
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return std::string();
    };
    ASSERT_TRUE(pollUntil([&] { return recordHolds("after main polled=", 1) || app.finished(); }, kHangGuardSeconds));
    EXPECT_EQ(recordLines("after main polled="), std::vector<std::string>{"after main polled=true"}) << log();
    EXPECT_EQ(recordLines("main done").size(), 1u);
    EXPECT_EQ(log().find("Hiding splash screen"), std::string::npos) << log();
    writeFile(stop, "");
    ASSERT_TRUE(pollUntil([&] { return recordHolds("window shown", 1) || app.finished(); }, kHangGuardSeconds));
    EXPECT_TRUE(
        pollUntil([&] { return log().find("Splash screen auto off\nHiding splash screen\n") != std::string::npos; },
                  kHangGuardSeconds))
        << log();
    writeFile(stop.string() + "2", "");
    ProcessResult ended = app.wait(kHangGuardSeconds);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

TEST_F(RuntimeLibraryOnLinux, AnExceptionFromMainEndsWithExitCode1AndItsText) {
    pack("");
    ProcessResult failed = start({}, "throw");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("java.lang.IllegalStateException: requested failure from the recorder"),
              std::string::npos)
        << failed.err;
    EXPECT_EQ(failed.err.find("InvocationTargetException"), std::string::npos) << failed.err;
}

// The builder refuses a main class none of the bundled archives holds unless the class path names more; here it
// names an optional file that is not there.
TEST_F(RuntimeLibraryOnLinux, AMissingMainClassIsNamedInOneLineBeforeTheTrace) {
    pack("main.class = com.example.Missing\nclasspath = A0extra.jar\n");
    ProcessResult failed = start({});
    EXPECT_EQ(failed.exitCode, 1);
    std::string firstLine = failed.err.substr(0, failed.err.find('\n'));
    EXPECT_TRUE(std::regex_match(firstLine, std::regex("Main class com\\.example\\.Missing was not found in: "
                                                       ".*/recorderapp\\.jar.*extra\\.jar")))
        << failed.err;
    EXPECT_NE(failed.err.find("\tat "), std::string::npos) << failed.err;  // the stack trace follows
}

TEST_F(RuntimeLibraryOnLinux, AnExceptionFromMainIsNamedInOneLineBeforeTheTrace) {
    pack("");
    ProcessResult failed = start({}, "throw");
    EXPECT_EQ(failed.err.substr(0, failed.err.find('\n')),
              "The application ended with an exception: java.lang.IllegalStateException: requested failure from the "
              "recorder")
        << failed.err;
    EXPECT_NE(failed.err.find("\tat com.example.recorder.RecorderApp.main"), std::string::npos) << failed.err;
}

TEST_F(RuntimeLibraryOnLinux, RuntimeJarOptionPacksTheGivenLibrary) {
    fs::create_directories(ws->dir() / "elsewhere");
    fs::copy_file(ZELTO_RUNTIME_JAR, ws->dir() / "elsewhere" / "zelto-runtime.jar");
    pack("", {"--runtime-jar", (ws->dir() / "elsewhere" / "zelto-runtime.jar").string()});
    ProcessResult started = start({"a b"});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(recordLines("main [a b] command="), std::vector<std::string>(1, recordLines("main ")[0]));
}

TEST_F(RuntimeLibraryOnLinux, WithoutTheLibraryTheLauncherFindsNoJavaSide) {
    pack("", {"--no-runtime"});
    ProcessResult started = start({});
    EXPECT_EQ(started.exitCode, 1);
    EXPECT_NE(started.err.find("No main class"), std::string::npos) << started.err;
    EXPECT_FALSE(fs::exists(record));
}

}  // namespace
}  // namespace e2e
