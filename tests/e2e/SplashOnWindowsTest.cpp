// The native splash of the Windows launcher under Wine on a virtual display: what it shows and where, how the Java
// controller, the application's first window and a message take it down, and when it does not appear at all.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "Harness.h"
#include "ImageFiles.h"
#include "Screen.h"
#include "SplashPicture.h"

namespace e2e {
namespace {

using namespace splash_picture;
// The caption set here is the exact window name that AMessageHidesTheSplashFirst waits for with
// xdotool.
const std::string kSplashWithMessages = std::string(kSplashConfig) +
                                        "message.caption = Splash test message\n"
                                        "message.1005 = The application failed\n";

// An environment variable that is set but empty counts as unset and gives the fallback.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// winprobe fills this: rect is the splash window and desktop is the desktop rectangle as Wine
// reports it. exists is false unless all ten numbers parse.
struct WindowState {
    bool exists = false, visible = false, topmost = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int desktopLeft = 0, desktopTop = 0, desktopRight = 0, desktopBottom = 0;
};

class SplashOnWindows : public ::testing::Test {
protected:
    // The skips come first. Then a Wine desktop still running without the display is waited out,
    // and the test fails rather than skips if it stays.
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        display = envOr("DISPLAY", "");
        // The test doubles, winprobe.exe among them, are looked for beside the Wine runner.
        fixtures = std::filesystem::path(envOr("ZELTO_WINRUN", ZELTO_WINRUN_DEFAULT)).parent_path();
        if (ws->templatePath().empty() || !std::filesystem::exists(fixtures / "winprobe.exe"))
            GTEST_SKIP() << "Windows template or test doubles not built";
        if (display.empty()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        ASSERT_TRUE(waitUntilNoHeadlessWineDesktop()) << "a Wine desktop without the display stays up";
        launcher = ws->launcherName("app");
        gate = ws->dir() / "gate";
        record = ws->dir() / "record.txt";
        // The bitmap is split at kImageWidth/2, yellow left and blue right, so screenshots can
        // tell where it sits.
        writeFile(ws->dir() / "splash.bmp", test_images::bmpFile(kImageWidth, kImageHeight, [](int x, int) {
                      return x < kImageWidth / 2 ? kYellow : kBlue;
                  }));
        // The icon holds two sizes, 16 and 32.
        writeFile(ws->dir() / "splash.ico", test_images::icoFile({16, 32}, 0x00FF00));
    }

    // The config is joined in this order: app type, runtime config, splash messages, then the
    // case's own lines.
    void pack(const std::string& config, const std::string& appType = "2") {
        ProcessResult packed =
            ws->pack("app.type = " + appType + "\n" + ws->runtimeConfig() + kSplashWithMessages + config, launcher,
                     {"--splash-bitmap", (ws->dir() / "splash.bmp").string(), "--splash-icon",
                      (ws->dir() / "splash.ico").string()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    // The launcher beside the test; `show` >= 0 is the show-window value it starts with.
    std::unique_ptr<BackgroundProcess> start(const std::string& behaviour, int show = -1) {
        // The gate path is added to the fake VM's behaviour. For example "actions=wait|1" becomes
        // "actions=wait|1,gate=" plus the Windows path. The logs use Windows paths because the
        // processes under Wine read them.
        std::map<std::string, std::string> env = {{"ZELTO_LOG", "yes"},
                                                  {"ZELTO_FAKEJVM", behaviour + ",gate=" + windowsPath(gate)},
                                                  {"ZELTO_FAKEJVM_LOG", windowsPath(record)},
                                                  {"ZELTO_FAKESPLASH_LOG", windowsPath(splashRecord())},
                                                  {"DISPLAY", display}};
        LaunchCommand command = ws->command(launcher, {}, env);
        // --show=N becomes the third argv entry, after the first two entries of the command
        // ws->command builds. For example a show of 0 gives "--show=0".
        if (show >= 0) command.argv.insert(command.argv.begin() + 2, "--show=" + std::to_string(show));
        return std::make_unique<BackgroundProcess>(command.argv, command.environment);
    }

    // winprobe runs under Wine and looks up the ZeltoSplashScreen window. Output that does not
    // give all ten numbers leaves exists false, with the other fields possibly half filled.
    WindowState probe() const {
        ProcessResult r = runProcess({std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh",
                                      (fixtures / "winprobe.exe").string(), "ZeltoSplashScreen"},
                                     {{"DISPLAY", display}});
        WindowState state;
        int visible = 0, topmost = 0;
        state.exists =
            std::sscanf(r.out.c_str(), "visible=%d topmost=%d rect=%d,%d,%d,%d desktop=%d,%d,%d,%d", &visible, &topmost,
                        &state.left, &state.top, &state.right, &state.bottom, &state.desktopLeft, &state.desktopTop,
                        &state.desktopRight, &state.desktopBottom) == 10;
        state.visible = visible != 0;
        state.topmost = topmost != 0;
        return state;
    }
    // A splash window that does not exist also reads as not visible.
    bool splashVisible() const { return probe().visible; }

    Screenshot screenshot(const std::string& name) const {
        return takeScreenshot(display, artefactDirectory() / (name + ".png"));
    }
    // Writing an empty gate file lets the fake VM's next wait action go on.
    void openGate() const { writeFile(gate, ""); }
    std::filesystem::path splashRecord() const { return ws->dir() / "splash-record.txt"; }
    std::string log() const {
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return {};
    }
    // The search resumes one character after each hit. So a text inside a longer one also counts:
    // AttachCurrentThread matches within AttachCurrentThreadAsDaemon.
    size_t recordCount(const std::string& text) const {
        std::string content = readFile(record);
        size_t found = 0;
        for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) ++found;
        return found;
    }

    std::unique_ptr<Workspace> ws;
    std::string display, launcher;
    std::filesystem::path fixtures, gate, record;
};

TEST_F(SplashOnWindows, ShowsBitmapAndTextsThenFollowsTheController) {
    pack("");
    // The controller waits, then sets the new status text as action 2, waits again, then takes the
    // splash down as action 1. Each wait is released by one gate.
    auto app = start("wait-splash,main-until-detached,actions=wait|2:Almost there and nearly done|wait|1");
    ASSERT_TRUE(pollUntil([&] { return splashVisible(); })) << log();
    // Centred on the desktop Wine reports. That is the X screen's size only when the session's desktop was made
    // with the display, so the pictures are looked for where the window is, not at the screen's centre.
    WindowState state = probe();
    ASSERT_TRUE(state.exists);
    // Every later pixel check is relative to the window's own top-left corner.
    int left = state.left, top = state.top;
    // The window is centred on Wine's desktop. On a desktop spanning 0 to 1024, a window 400 wide
    // has left (1024+0-400)/2 = 312 and right 712.
    EXPECT_EQ(std::vector<int>({state.left, state.top, state.right, state.bottom}),
              std::vector<int>({(state.desktopRight + state.desktopLeft - kWidth) / 2,
                                (state.desktopBottom + state.desktopTop - kHeight) / 2,
                                (state.desktopRight + state.desktopLeft - kWidth) / 2 + kWidth,
                                (state.desktopBottom + state.desktopTop - kHeight) / 2 + kHeight}));
    // Visible is not yet painted: shoot until the picture is on the screen.
    Screenshot shot;
    // The poll's result is not checked. The asserts after it require a valid shot and check the
    // yellow pixel again.
    pollUntil([&] {
        shot = screenshot("windows-splash");
        return shot.valid() && shot.at(left + 20, top + 20) == kYellow;
    });
    ASSERT_TRUE(shot.valid());

    EXPECT_EQ(shot.at(left + 20, top + 20), kYellow);
    EXPECT_EQ(shot.at(left + kImageWidth - 20, top + kImageHeight - 10), kBlue);
    // The window is larger than the bitmap, and the strips right of it and below it are light
    // grey.
    EXPECT_EQ(shot.at(left + kImageWidth + 20, top + 20), kLightGrey);    // right of the bitmap
    EXPECT_EQ(shot.at(left + 200, top + kImageHeight + 10), kLightGrey);  // below it
    // The status text in red from (130, 40), the version text in green from (10, 170); nowhere else.
    int red = shot.count(left + 130, top + 40, left + kWidth, top + 80, kRed);
    EXPECT_GT(red, 30);
    EXPECT_EQ(shot.count(left, top, left + kWidth, top + kHeight, kRed), red);
    int green = shot.count(left + 10, top + 170, left + 120, top + kHeight, kGreen);
    EXPECT_GT(green, 10);
    EXPECT_EQ(shot.count(left, top, left + kWidth, top + kHeight, kGreen), green);

    // The status area's pixels before the change, so the poll can tell when the new text has been
    // drawn.
    std::vector<int> before = statusPixels(shot, left, top);
    openGate();  // action 2 with a new text
    Screenshot changed;
    ASSERT_TRUE(pollUntil([&] {
        changed = screenshot("windows-splash-new-text");
        // The area must have changed and not be empty, so a blank frame in the middle of a repaint
        // does not pass.
        return changed.valid() && statusPixels(changed, left, top) != before &&
               !statusPixels(changed, left, top).empty();
    }));
    // The longer text covers more pixels than the first one.
    EXPECT_GT(statusPixels(changed, left, top).size(), before.size());  // the longer text
    EXPECT_EQ(changed.at(left + 20, top + 20), kYellow);

    // The gate is opened again only after the first one has been taken away. Otherwise the second
    // write could be taken for the same gate.
    ASSERT_TRUE(pollUntil([&] { return !std::filesystem::exists(gate); }));
    openGate();  // action 1: the splash goes
    ProcessResult r = app->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string text = log();
    EXPECT_NE(text.find("Starting splash screen thread"), std::string::npos) << text;
    EXPECT_NE(text.find("Hiding splash screen"), std::string::npos) << text;
    // The fake VM records the getText call with its result, and the new text must have been
    // fetched exactly once.
    EXPECT_EQ(
        recordCount("CallStaticObjectMethod com/zelto/runtime/ZeltoController.getText -> Almost there and nearly done"),
        1u);
    // The splash thread detached exactly once.
    EXPECT_EQ(recordCount("DetachCurrentThread"), 1u);
}

struct WindowCase {
    const char* name;
    std::string config;
    int show;  // -1: the launcher's start-up information has no show-window value
    bool splash;
    bool topmost;
};

class SplashWindowCases : public SplashOnWindows, public ::testing::WithParamInterface<WindowCase> {};

// With a hidden start (show 0), the launcher logs hiding but never showing the splash, and it
// attaches no thread to the VM.
TEST_P(SplashWindowCases, ShowCommandAndTopmost) {
    pack(GetParam().config);
    if (!GetParam().splash) {
        ProcessResult r = start("", GetParam().show)->wait();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::string text = log();
        EXPECT_NE(text.find("Hiding splash screen"), std::string::npos) << text;
        EXPECT_EQ(text.find("Showing splash screen"), std::string::npos) << text;
        EXPECT_EQ(recordCount("AttachCurrentThread"), 0u);
        return;
    }
    auto app = start("wait-splash,main-until-detached,actions=wait|1", GetParam().show);
    ASSERT_TRUE(pollUntil([&] { return splashVisible(); })) << log();
    // The probed topmost flag must match the case's splash.topmost setting. With no value given it
    // is expected false.
    EXPECT_EQ(probe().topmost, GetParam().topmost);
    openGate();
    EXPECT_EQ(app->wait().exitCode, 0);
}

// Among these cases only show 0 suppresses the splash. A start with no show value gets one, not
// topmost.
INSTANTIATE_TEST_SUITE_P(Windows, SplashWindowCases,
                         ::testing::Values(WindowCase{"HiddenStartShowsNone", "", 0, false, false},
                                           WindowCase{"DefaultShowCommand", "", -1, true, false},
                                           WindowCase{"ShowNormalTopmost", "splash.topmost = 1\n", 1, true, true},
                                           WindowCase{"NotTopmost", "splash.topmost = 0\n", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way a start ends with the splash up and polling the VM, which closes it only at the end (no automatic
// closing, a controller that never asks): the VM's end never waits for the splash thread, and the process ends.
struct SplashEnding {
    const char* name;
    const char* config;
    const char* behaviour;
    int exitCode;
    bool hidden;  // the launcher hides it on its way out (a System.exit ends the process, and the window with it)
};

class SplashEndingOnWindows : public SplashOnWindows, public ::testing::WithParamInterface<SplashEnding> {};

TEST_P(SplashEndingOnWindows, HidesTheSplashAndEndsTheProcess) {
    const SplashEnding& c = GetParam();
    // The first-run marker is made for every case. Only the first-run cases name this folder as
    // install.dir.
    std::filesystem::create_directories(ws->dir() / "inst" / ".tarvelkin");
    writeFile(ws->dir() / "inst" / ".tarvelkin" / "firstrun", "");
    // Each "@" is replaced by the Windows path of the inst folder. For example "install.dir = @"
    // becomes that path, the folder holding .tarvelkin/firstrun.
    pack(std::string("splash.auto.off = 0\n") +
         std::regex_replace(c.config, std::regex("@"), windowsPath(ws->dir() / "inst")));
    // The 60-second limit turns a hung start into a failure, with the log attached.
    ProcessResult r = start(std::string("wait-splash,") + c.behaviour)->wait(60);
    ASSERT_FALSE(r.timedOut) << "the start never ended\n" << log();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // Attached once, as a daemon (the plain name is part of the daemon form's).
    EXPECT_EQ(recordCount("AttachCurrentThreadAsDaemon"), 1u) << readFile(record);
    // AttachCurrentThread also matches inside the daemon form. A count of 1 therefore means there
    // was no separate plain attach.
    EXPECT_EQ(recordCount("AttachCurrentThread"), 1u) << readFile(record);
    // Only the System.exit case ends without the launcher logging the hide.
    EXPECT_EQ(log().find("Hiding splash screen") != std::string::npos, c.hidden) << log();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SplashEndingOnWindows,
    ::testing::Values(SplashEnding{"MainReturns", "", "", 0, true},
                      SplashEnding{"MainThrows", "", "main-throws", 1, true},
                      SplashEnding{"SystemExit", "", "exit=4", 4, false},
                      SplashEnding{"FirstRunDeclines", "flavour = i\ninstall.dir = @\n", "firstrun-false", 0, true},
                      SplashEnding{"FirstRunThrows", "flavour = i\ninstall.dir = @\n", "firstrun-throws", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashOnWindows, AutoOffWhenTheApplicationShowsAWindow) {
    pack("splash.auto.off = 1\n");
    // main runs until the splash thread detached: the exit is the splash going.
    ProcessResult r = start("wait-splash,open-window,main-until-detached")->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The launcher's log lines end in CRLF. The auto-off line must come directly before the hide.
    EXPECT_NE(log().find("Splash screen auto off\r\nHiding splash screen"), std::string::npos) << log();
    EXPECT_EQ(recordCount("application window shown"), 1u);
}

TEST_F(SplashOnWindows, WithoutAutoOffTheSplashStaysBesideTheApplicationWindow) {
    pack("splash.auto.off = 0\n");
    auto app = start("wait-splash,open-window,main-until-detached,actions=wait|1");
    ASSERT_TRUE(pollUntil([&] { return recordCount("application window shown") == 1; }));
    // The getAction count once the window is up. At least three more polls show the splash still
    // being served beside the window.
    size_t polls = recordCount("ZeltoController.getAction");
    ASSERT_TRUE(pollUntil([&] { return recordCount("ZeltoController.getAction") >= polls + 3; }));
    EXPECT_TRUE(splashVisible());
    openGate();
    EXPECT_EQ(app->wait().exitCode, 0);
    // With auto-off disabled, no auto-off line may appear even though a window was shown.
    EXPECT_EQ(log().find("Splash screen auto off"), std::string::npos);
}

TEST_F(SplashOnWindows, AMessageHidesTheSplashFirst) {
    // This is packed with app type 1 and no extra config. The fake main then throws, which brings
    // up the configured message box.
    pack("", "1");
    auto app = start("wait-splash,main-throws");
    // --sync blocks until a window with exactly this caption exists. The 60 is the limit passed to
    // runProcess.
    ProcessResult box = runProcess({"/usr/bin/xdotool", "search", "--sync", "--name", "^Splash test message$"},
                                   {{"DISPLAY", display}}, 60);
    ASSERT_EQ(box.exitCode, 0) << log();
    EXPECT_FALSE(splashVisible());
    Screenshot shot = screenshot("windows-splash-message");
    // The splash stops polling once hidden, but its window stays (hidden) with the box it owns.
    size_t polls = recordCount("ZeltoController.getAction");
    WindowState hidden = probe();
    ASSERT_TRUE(hidden.exists);
    // No yellow may show inside the hidden window's rectangle.
    EXPECT_EQ(shot.count(hidden.left, hidden.top, hidden.left + kImageWidth, hidden.top + kImageHeight, kYellow), 0);
    // The first line of xdotool's search output is the message box's window id.
    std::string id = box.out.substr(0, box.out.find('\n'));
    EXPECT_EQ(runProcess({"/usr/bin/xdotool", "getwindowname", id}, {{"DISPLAY", display}}).out,
              "Splash test message\n");
    // The box itself is on the screen, in front: its whole area shows the box
    // (no splash, no bare screen), and it keeps a taskbar entry, as a box owned by
    // the hidden splash window would not.
    std::string geometry =
        runProcess({"/usr/bin/xdotool", "getwindowgeometry", "--shell", id}, {{"DISPLAY", display}}).out;
    std::smatch g;
    // This parses the --shell geometry. X and Y may be negative.
    ASSERT_TRUE(std::regex_search(geometry, g, std::regex("X=(-?\\d+)\nY=(-?\\d+)\nWIDTH=(\\d+)\nHEIGHT=(\\d+)")))
        << geometry;
    int x = std::stoi(g[1]), y = std::stoi(g[2]), w = std::stoi(g[3]), h = std::stoi(g[4]);
    ASSERT_GT(w * h, 0) << geometry;
    EXPECT_EQ(shot.count(x, y, x + w, y + h, kYellow), 0);
    // Fewer than a tenth of the box's pixels may be black. A 300x100 box allows up to 2999.
    EXPECT_LT(shot.count(x, y, x + w, y + h, 0x000000), w * h / 10) << geometry;
    std::string states = runProcess({"/usr/bin/xprop", "-id", id, "_NET_WM_STATE"}, {{"DISPLAY", display}}).out;
    EXPECT_EQ(states.find("SKIP_TASKBAR"), std::string::npos) << states;
    EXPECT_EQ(states.find("HIDDEN"), std::string::npos) << states;
    // Return dismisses the box. The start then ends with the exception's exit code, 1.
    runProcess({"/usr/bin/xdotool", "windowfocus", "--sync", id, "key", "Return"}, {{"DISPLAY", display}}, 60);
    ProcessResult r = app->wait();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(log().find("Hiding splash screen"), std::string::npos);
    EXPECT_EQ(recordCount("ZeltoController.getAction"), polls);
}

TEST_F(SplashOnWindows, WithoutAControllerTheThreadDetachesSoTheVmCanEnd) {
    pack("");
    // With no controller, the splash never polls getAction, yet its thread still detaches once.
    ProcessResult r = start("wait-splash,no-controller,main-until-detached")->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(recordCount("DetachCurrentThread"), 1u);
    EXPECT_EQ(recordCount("ZeltoController.getAction"), 0u);
}

// The runtime's splash library, played by a stand-in that records its calls: `library` is "fakesplash" (the
// three functions) or "fakesplash-bare" (none). In `calls`, "load" stands for the load of the stored image.
struct LibraryCase {
    const char* name;
    const char* library;
    const char* behaviour;  // of the Java side
    bool withoutVmLibrary;  // a message before the splash started: the runtime has no VM library
    int exitCode;
    std::vector<std::string> calls;
    const char* logText;  // empty: not looked for
    bool mainCalled;
};

// Each "load" in calls is replaced by loadLine() before comparing. An empty logText skips the log
// check. mainCalled false expects no WinLauncher.main call.
const LibraryCase kLibraryCases[] = {
    {"IsHandedTheStoredImage",
     "fakesplash",
     "",
     false,
     0,
     {"SplashInit", "load"},
     "splash load memory returned 1",
     true},
    {"WithoutItsFunctionsTheApplicationStartsWithoutASplash",
     "fakesplash-bare",
     "",
     false,
     0,
     {},
     "ERROR: Could not find functions in splashscreen.dll\r\n",
     true},
    {"AnErrorMessageClosesItFirst",
     "fakesplash",
     "main-throws",
     false,
     1,
     {"SplashInit", "load", "SplashClose"},
     "",
     true},
    {"MessagesBeforeItStartedLeaveItAlone", "fakesplash", "", true, 83, {}, "", false},
};

class LibrarySplashOnWindows : public SplashOnWindows, public ::testing::WithParamInterface<LibraryCase> {
protected:
    // The early return covers a skipped or failed base SetUp, since ws may be missing or not
    // ready.
    void SetUp() override {
        SplashOnWindows::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The PNG's bytes are kept so that loadLine can rebuild the exact SplashLoadMemory record.
        png = test_images::pngFile(4, 4, [](int x, int) { return x < 2 ? 0x102030u : 0xA0B0C0u; });
        writeFile(ws->dir() / "splash.png", png);
    }
    // The test double for the library is copied into runtime/bin of the workspace after packing.
    // kind picks which build directory it comes from.
    void packWithLibrary(const std::string& kind) {
        std::filesystem::path double_ = std::filesystem::path(ZELTO_WINDOWS_BUILD_DIR) / kind / "splashscreen.dll";
        ASSERT_TRUE(std::filesystem::exists(double_)) << double_;
        ProcessResult packed = ws->pack("app.type = 2\nsplash.enabled = 1\nsplash.library = 1\n" + ws->runtimeConfig(),
                                        launcher, {"--splash-image", (ws->dir() / "splash.png").string()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        std::filesystem::copy_file(double_, ws->dir() / "runtime" / "bin" / "splashscreen.dll");
    }
    // Only lines ending in '\n' are kept, so an unfinished last line is dropped.
    std::vector<std::string> splashCalls() const {
        std::vector<std::string> lines;
        std::string text = readFile(splashRecord());
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // The expected line gives the byte count and lowercase hex, two digits per byte. For example a
    // byte 0x89 gives "89".
    std::string loadLine() const {
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (unsigned char c : png) hex += std::string{digits[c >> 4], digits[c & 15]};
        return "SplashLoadMemory size=" + std::to_string(png.size()) + " bytes=" + hex;
    }
    std::string png;
};

TEST_P(LibrarySplashOnWindows, FollowsTheStartAndItsMessages) {
    const LibraryCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(packWithLibrary(c.library));
    // Removing the VM library sends the launcher down its message path before any splash exists.
    if (c.withoutVmLibrary) std::filesystem::remove(ws->dir() / "runtime" / "bin" / "client" / "jvm.dll");
    ProcessResult r = start(c.behaviour)->wait();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    std::vector<std::string> expected = c.calls;
    for (std::string& call : expected)
        if (call == "load") call = loadLine();
    EXPECT_EQ(splashCalls(), expected) << log();
    // An empty logText means the log is not searched.
    if (*c.logText) {
        EXPECT_NE(log().find(c.logText), std::string::npos) << log();
    }
    EXPECT_EQ(recordCount("CallStaticVoidMethod com/zelto/runtime/WinLauncher.main"), c.mainCalled ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, LibrarySplashOnWindows, ::testing::ValuesIn(kLibraryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No splashscreen.dll is copied in here. The launcher looks for it in the runtime's bin, logs the
// failure, starts no splash thread and still calls main once.
TEST_F(SplashOnWindows, LibrarySplashWithoutTheRuntimesLibraryStartsWithoutASplash) {
    writeFile(ws->dir() / "splash.png", test_images::pngFile(4, 4, [](int, int) { return 0x102030u; }));
    ProcessResult packed = ws->pack("app.type = 2\nsplash.enabled = 1\nsplash.library = 1\n" + ws->runtimeConfig(),
                                    launcher, {"--splash-image", (ws->dir() / "splash.png").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ProcessResult r = start("")->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string text = log();
    EXPECT_NE(text.find("\\bin\\..\\bin\\splashscreen.dll\r\nERROR: Could not load splashscreen.dll\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Starting splash screen thread"), std::string::npos);
    EXPECT_EQ(recordCount("CallStaticVoidMethod com/zelto/runtime/WinLauncher.main"), 1u);
}

}  // namespace
}  // namespace e2e
