// The Linux launcher on an X desktop of the test's own (Xvfb with a window manager): the native splash window with
// its picture and texts, driven by the Java controller of a real application, taken down by the application's first
// window, kept above it when configured; a second start raising the running instance's minimised window; and a start
// without a display or without the X library, which goes on without a splash.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "ImageFiles.h"
#include "Screen.h"
#include "SplashPicture.h"

namespace e2e {
namespace {

using namespace splash_picture;
const char kSplashTitle[] = "^Zelto splash test$";
const char kAppWindow[] = "Zelto application window";

class DesktopOnLinux : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Linux);
        if (ws->templatePath().empty()) GTEST_SKIP();
        launcher = ws->launcherName("app");
        controls = ws->dir() / "controls";
        std::filesystem::create_directories(controls);
        record = ws->dir() / "record.txt";
        writeFile(ws->dir() / "splash.bmp", test_images::bmpFile(kImageWidth, kImageHeight, [](int x, int) {
                      return x < kImageWidth / 2 ? kYellow : kBlue;
                  }));
    }

    // A desktop of the test's own; every test that shows something has one.
    void startDesktop() {
        desktop = std::make_unique<OwnDesktop>();
        ASSERT_FALSE(desktop->name().empty()) << "Xvfb or the window manager did not start";
    }
    // A bare X server: no window manager publishes a client list.
    void startBareDisplay() {
        bare = std::make_unique<OwnDisplay>();
        ASSERT_FALSE(bare->name().empty()) << "Xvfb did not start";
    }
    std::string display() const { return desktop ? desktop->name() : bare ? bare->name() : std::string(); }

    // Application type 2 is a console application (messages on standard error), 1 a windowed one.
    void pack(const std::string& config, const std::string& appType = "2") {
        ProcessResult packed = ws->pack("app.type = " + appType + "\n" + ws->runtimeConfig() + config, launcher,
                                        {"--splash-bitmap", (ws->dir() / "splash.bmp").string()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    LaunchCommand command(std::map<std::string, std::string> env) const {
        env["ZELTO_LOG"] = "yes";
        env["ZELTO_TEST_RECORD"] = record.string();
        if (!env.count("DISPLAY")) env["DISPLAY"] = display();
        return ws->command(launcher, {}, env);
    }
    std::unique_ptr<BackgroundProcess> start(std::map<std::string, std::string> env) const {
        LaunchCommand run = command(std::move(env));
        return std::make_unique<BackgroundProcess>(run.argv, run.environment);
    }
    // The application drives the controller from the files in `controls`.
    std::map<std::string, std::string> splashDriver() const {
        return {{"ZELTO_TEST_MAIN", "splash:" + controls.string()}};
    }
    void control(const std::string& name, const std::string& text = "") const { writeFile(controls / name, text); }

    std::vector<std::string> logs() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) found.push_back(readFile(entry.path()));
        return found;
    }
    std::string log() const {
        std::string all;
        for (const std::string& text : logs()) all += text;
        return all;
    }
    bool recorded(const std::string& line) const { return readFile(record).find(line + "\n") != std::string::npos; }

    Screenshot screenshot(const std::string& name) const {
        return takeScreenshot(display(), artefactDirectory() / (name + ".png"));
    }
    // The ids of the visible windows whose names match `pattern`. xdotool stops with an X error when a window
    // goes away while it looks at it (the Java toolkit makes and drops windows): such a search is repeated.
    std::vector<std::string> visibleWindows(const std::string& pattern) {
        for (;;) {
            ProcessResult r = runProcess({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", pattern},
                                         {{"DISPLAY", display()}}, 60);
            searchError = "xdotool exit code " + std::to_string(r.exitCode) + ": " + r.err;
            if (r.err.find("X Error") != std::string::npos) continue;
            std::vector<std::string> ids;
            for (size_t at = 0; at < r.out.size();) {
                size_t end = r.out.find('\n', at);
                if (end == std::string::npos) end = r.out.size();
                if (end > at) ids.push_back(r.out.substr(at, end - at));
                at = end + 1;
            }
            return ids;
        }
    }
    // The first such window once there is one; empty if none came.
    std::string findWindow(const std::string& pattern) {
        std::vector<std::string> ids;
        pollUntil([&] { return !(ids = visibleWindows(pattern)).empty(); });
        return ids.empty() ? std::string() : ids.front();
    }
    bool splashShown() { return !visibleWindows(kSplashTitle).empty(); }
    // "IsViewable", "IsUnMapped" or "IsUnviewable", as xwininfo says.
    std::string mapState(const std::string& window) const {
        std::string info = runProcess({"/usr/bin/xwininfo", "-id", window}, {{"DISPLAY", display()}}, 60).out;
        size_t at = info.find("Map State: ");
        return at == std::string::npos ? std::string() : info.substr(at + 11, info.find('\n', at) - at - 11);
    }

    std::unique_ptr<Workspace> ws;
    std::unique_ptr<OwnDesktop> desktop;
    std::unique_ptr<OwnDisplay> bare;
    std::string launcher;
    std::filesystem::path controls, record;
    std::string searchError;  // what the last window search said
};

TEST_F(DesktopOnLinux, SplashShowsBitmapAndTextsThenFollowsTheController) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    pack(kSplashConfig);
    auto app = start(splashDriver());
    Screenshot shot;
    int left = 0, top = 0;
    // Centred on the screen: the bitmap's corner lands where the centred window's corner is. The picture shows
    // first, the texts a moment later: shoot until both are there.
    ASSERT_TRUE(pollUntil([&] {
        shot = screenshot("linux-splash");
        left = (shot.width - kWidth) / 2;
        top = (shot.height - kHeight) / 2;
        return shot.valid() && shot.at(left, top) == kYellow && shot.at(left - 1, top - 1) != kYellow &&
               shot.count(left, top, left + kWidth, top + kHeight, kRed) > 0 &&
               shot.count(left, top, left + kWidth, top + kHeight, kGreen) > 0;
    })) << log();
    EXPECT_EQ(shot.at(left + kImageWidth - 1, top + kImageHeight - 1), kBlue);
    EXPECT_EQ(shot.at(left + kImageWidth, top + 20), kLightGrey);    // right of the bitmap
    EXPECT_EQ(shot.at(left + 200, top + kImageHeight), kLightGrey);  // below it
    EXPECT_EQ(shot.at(left + kWidth - 1, top + kHeight - 1), kLightGrey);
    EXPECT_NE(shot.at(left + kWidth, top + kHeight), kLightGrey);  // the window ends there
    // The status text in red from (130, 40), the version text in green from (10, 170); nowhere else.
    int red = shot.count(left + 130, top + 40, left + kWidth, top + 80, kRed);
    EXPECT_GT(red, 30);
    EXPECT_EQ(shot.count(left, top, left + kWidth, top + kHeight, kRed), red);
    int green = shot.count(left + 10, top + 170, left + 120, top + kHeight, kGreen);
    EXPECT_GT(green, 10);
    EXPECT_EQ(shot.count(left, top, left + kWidth, top + kHeight, kGreen), green);

    std::vector<int> before = statusPixels(shot, left, top);
    control("text", "Almost there and nearly done");
    Screenshot changed;
    ASSERT_TRUE(pollUntil([&] {
        changed = screenshot("linux-splash-new-text");
        return changed.valid() && statusPixels(changed, left, top) != before &&
               statusPixels(changed, left, top).size() > before.size();
    })) << log();
    EXPECT_EQ(changed.at(left + 20, top + 20), kYellow);
    EXPECT_TRUE(splashShown());

    control("close");
    ProcessResult r = app->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(splashShown());
    Screenshot after = screenshot("linux-splash-closed");
    EXPECT_EQ(after.count(left, top, left + kWidth, top + kHeight, kYellow), 0);
    std::string text = log();
    EXPECT_NE(text.find("Initializing splash screen\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hiding splash screen\n"), std::string::npos) << text;
    EXPECT_TRUE(recorded("close requested"));
}

struct WindowCase {
    const char* name;
    const char* config;
    bool autoOff;      // the splash goes when the window appears
    bool splashAbove;  // otherwise: the splash stays, above the window or under it
};

class SplashBesideAppWindow : public DesktopOnLinux, public ::testing::WithParamInterface<WindowCase> {};

// The application's window (400x300) is centred over the splash (320x200).
TEST_P(SplashBesideAppWindow, AutoOffAndTopmost) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    pack(std::string(kSplashConfig) + GetParam().config);
    control("text", "Loading");
    std::map<std::string, std::string> env = splashDriver();
    env["ZELTO_TEST_WINDOW"] = kAppWindow;
    auto app = start(env);
    ASSERT_FALSE(findWindow(std::string("^") + kAppWindow + "$").empty()) << searchError << "\n" << log();
    if (GetParam().autoOff) {
        EXPECT_TRUE(pollUntil([&] {
            return log().find("Splash screen auto off\nHiding splash screen\n") != std::string::npos;
        })) << log();
        EXPECT_TRUE(pollUntil([&] { return !splashShown(); }));
    } else {
        // The window's own grey just above the splash tells that it is painted over the middle of the screen.
        Screenshot shot;
        int left = 0, top = 0;
        EXPECT_TRUE(pollUntil([&] {
            shot = screenshot(std::string("linux-splash-") + GetParam().name);
            left = (shot.width - kWidth) / 2;
            top = (shot.height - kHeight) / 2;
            bool windowPainted = shot.valid() && shot.at(shot.width / 2, top - 20) == 0xEEEEEE;
            bool splashSeen = shot.at(left + 20, top + 20) == kYellow;
            return windowPainted && splashSeen == GetParam().splashAbove;
        })) << log();
        EXPECT_TRUE(splashShown());
        EXPECT_EQ(log().find("Splash screen auto off"), std::string::npos);
    }
    control("close");
    ProcessResult r = app->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recorded("window shown"));
}

INSTANTIATE_TEST_SUITE_P(
    Linux, SplashBesideAppWindow,
    ::testing::Values(WindowCase{"AutoOff", "splash.auto.off = 1\n", true, false},
                      WindowCase{"Topmost", "splash.topmost = 1\nsplash.auto.off = 0\n", false, true},
                      WindowCase{"NotTopmost", "splash.topmost = 0\nsplash.auto.off = 0\n", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each application's windows carry its own WM_CLASS, so a desktop file's StartupWMClass matches and taskbars keep
// applications apart: what `java` gives for the main class (dots as dashes), or app.id.
TEST_F(DesktopOnLinux, WindowsCarryTheApplicationsOwnClass) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    const struct {
        const char* config;
        const char* windowClass;
    } cases[] = {
        {"main.class = com.example.Desk\n", "\"com-example-Desk\", \"com-example-Desk\""},
        {"main.class = com.example.Desk\napp.id = my-editor\n", "\"my-editor\", \"my-editor\""},
    };
    for (const auto& c : cases) {
        pack(c.config);
        std::filesystem::path stop = ws->dir() / "stop";
        auto app = start({{"ZELTO_TEST_MAIN", "wait:" + stop.string()}, {"ZELTO_TEST_WINDOW", kAppWindow}});
        std::string window = findWindow(std::string("^") + kAppWindow + "$");
        ASSERT_FALSE(window.empty()) << searchError << "\n" << log();
        EXPECT_EQ(windowProperty(display(), window, "WM_CLASS"),
                  std::string("WM_CLASS(STRING) = ") + c.windowClass + "\n")
            << c.config;
        writeFile(stop, "");
        EXPECT_EQ(app->wait().exitCode, 0);
        std::filesystem::remove(stop);
    }
}

bool hasState(const std::string& properties, const std::string& state) {
    return properties.find(state) != std::string::npos;
}

TEST_F(DesktopOnLinux, SecondStartRaisesTheMinimisedWindowOfTheRunningInstance) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    pack("single.instance = 1\n");
    std::filesystem::path stop = ws->dir() / "stop";
    auto first = start({{"ZELTO_TEST_MAIN", "handover:" + stop.string()}, {"ZELTO_TEST_WINDOW", kAppWindow}});
    std::string window = findWindow(std::string("^") + kAppWindow + "$");
    ASSERT_FALSE(window.empty()) << searchError << "\n" << log();
    runProcess({"/usr/bin/xdotool", "windowminimize", "--sync", window}, {{"DISPLAY", display()}}, 60);
    ASSERT_TRUE(pollUntil([&] {
        return hasState(windowProperty(display(), window, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN") &&
               hasState(windowProperty(display(), window, "WM_STATE"), "Iconic");
    })) << windowProperty(display(), window, "_NET_WM_STATE");

    LaunchCommand again = command({{"ZELTO_TEST_MAIN", ""}});
    ProcessResult second = runProcess(again.argv, again.environment);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(pollUntil([&] {
        std::string active = windowProperty(display(), "root", "_NET_ACTIVE_WINDOW");
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(window));
        return !hasState(windowProperty(display(), window, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN") &&
               hasState(windowProperty(display(), window, "WM_STATE"), "Normal") &&
               active.find(std::string("# ") + hex + "\n") != std::string::npos;
    })) << windowProperty(display(), window, "_NET_WM_STATE")
        << windowProperty(display(), "root", "_NET_ACTIVE_WINDOW");
    char expected[64];
    std::snprintf(expected, sizeof expected, "found window 0x%lx\nrestore\nforeground\npopup\ndone\n",
                  std::stoul(window));
    EXPECT_NE(log().find(expected), std::string::npos) << log();
    EXPECT_TRUE(pollUntil([&] { return readFile(record).find("handover: \\u000A") != std::string::npos; }));
    writeFile(stop, "");
    ProcessResult r = first->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The running instance has two windows; the user last used the one that was shown first, so it is in front. The
// second start raises both and their stacking stays as it was: that one in front of the other.
TEST_F(DesktopOnLinux, SecondStartKeepsTheStackingOfTheRunningInstancesWindows) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    pack("single.instance = 1\n");
    std::filesystem::path stop = ws->dir() / "stop";
    const std::string front = "Zelto window used last", back = "Zelto window behind it";
    auto first = start({{"ZELTO_TEST_MAIN", "handover:" + stop.string()}, {"ZELTO_TEST_WINDOW", front + "|" + back}});
    std::string frontId = findWindow("^" + front + "$"), backId = findWindow("^" + back + "$");
    ASSERT_FALSE(frontId.empty() || backId.empty()) << searchError << "\n" << log();
    auto hex = [](const std::string& id) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", std::stoul(id));
        return std::string(text);
    };
    // Where a window is in the manager's stacking list (bottom first), -1 when it is not there.
    auto place = [&](const std::string& id) {
        std::string list = windowProperty(display(), "root", "_NET_CLIENT_LIST_STACKING");
        size_t at = list.find(" " + hex(id) + ",");
        if (at == std::string::npos) at = list.find(" " + hex(id) + "\n");
        return at == std::string::npos ? -1 : static_cast<int>(at);
    };
    auto frontOnTop = [&] { return place(backId) >= 0 && place(frontId) > place(backId); };
    auto frontOnTopAndActive = [&] {
        return frontOnTop() &&
               windowProperty(display(), "root", "_NET_ACTIVE_WINDOW").find("# " + hex(frontId) + "\n") !=
                   std::string::npos;
    };
    runProcess({"/usr/bin/xdotool", "windowactivate", "--sync", frontId}, {{"DISPLAY", display()}}, 60);
    ASSERT_TRUE(pollUntil(frontOnTopAndActive)) << windowProperty(display(), "root", "_NET_CLIENT_LIST_STACKING");

    LaunchCommand again = command({{"ZELTO_TEST_MAIN", ""}});
    ProcessResult second = runProcess(again.argv, again.environment);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(pollUntil([&] { return readFile(record).find("handover: \\u000A") != std::string::npos; }));
    // Both were raised, the one behind first.
    std::string text = log();
    size_t backRaised = text.find("found window " + hex(backId) + "\n");
    size_t frontRaised = text.find("found window " + hex(frontId) + "\n");
    EXPECT_NE(backRaised, std::string::npos) << text;
    EXPECT_NE(frontRaised, std::string::npos) << text;
    EXPECT_LT(backRaised, frontRaised) << text;
    // Raised front last, that one stays on top (the old order left the one behind on top). Which of the two has the
    // keyboard focus is the toolkit's to settle: Java may hand it back to the window it last gave it to when two
    // activations come in quick succession.
    EXPECT_TRUE(pollUntil(frontOnTop)) << windowProperty(display(), "root", "_NET_CLIENT_LIST_STACKING");
    writeFile(stop, "");
    ProcessResult r = first->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(DesktopOnLinux, WithoutADialogProgramAMessageWindowShowsTheErrorInsteadOfTheSplash) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    pack(std::string(kSplashConfig) + "message.caption = Splash test message\nmessage.1005 = The application failed\n",
         "1");
    std::filesystem::path noPrograms = ws->dir() / "no-programs";
    std::filesystem::create_directories(noPrograms);
    auto app = start({{"ZELTO_TEST_MAIN", "throw"}, {"PATH", noPrograms.string()}});
    std::string box = findWindow("^Splash test message$");
    ASSERT_FALSE(box.empty()) << searchError << "\n" << log();
    EXPECT_FALSE(splashShown());
    EXPECT_NE(windowProperty(display(), box, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos);
    // The text is on the window: dark pixels inside its white area.
    ProcessResult geometry =
        runProcess({"/usr/bin/xdotool", "getwindowgeometry", "--shell", box}, {{"DISPLAY", display()}});
    int x = 0, y = 0, width = 0, height = 0;
    std::sscanf(geometry.out.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &x, &y, &width, &height);
    Screenshot shot = screenshot("linux-message-window");
    EXPECT_GT(width, 0);
    EXPECT_GT(shot.count(x, y, x + width, y + height, 0xFFFFFF), width * height / 2);
    EXPECT_GT(shot.count(x, y, x + width, y + height, 0x000000), 20);
    EXPECT_FALSE(app->finished());  // waiting for the user
    runProcess({"/usr/bin/xdotool", "windowfocus", "--sync", box, "key", "Return"}, {{"DISPLAY", display()}}, 60);
    ProcessResult r = app->wait();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err.find("The application failed"), std::string::npos) << r.err;
    EXPECT_NE(log().find("Hiding splash screen"), std::string::npos);
}

// Without a window manager nobody else maps an iconic window again: the second start does it itself.
struct BareDisplayCase {
    const char* name;
    bool iconic;        // the window is unmapped and marked iconic before the second start
    const char* steps;  // what the second start logs after "found window ..."
};

class WithoutAWindowManager : public DesktopOnLinux, public ::testing::WithParamInterface<BareDisplayCase> {};

TEST_P(WithoutAWindowManager, TheSecondStartFindsTheWindowInTheTree) {
    ASSERT_NO_FATAL_FAILURE(startBareDisplay());
    pack("single.instance = 1\n");
    std::filesystem::path stop = ws->dir() / "stop";
    auto first = start({{"ZELTO_TEST_MAIN", "handover:" + stop.string()}, {"ZELTO_TEST_WINDOW", kAppWindow}});
    std::string window = findWindow(std::string("^") + kAppWindow + "$");
    ASSERT_FALSE(window.empty()) << searchError << "\n" << log();
    ASSERT_EQ(windowProperty(display(), "root", "_NET_SUPPORTING_WM_CHECK").find("window id"), std::string::npos);
    if (GetParam().iconic) {
        runProcess({"/usr/bin/xdotool", "windowunmap", "--sync", window}, {{"DISPLAY", display()}}, 60);
        runProcess({"/usr/bin/xprop", "-id", window, "-f", "WM_STATE", "32c", "-set", "WM_STATE", "3"},
                   {{"DISPLAY", display()}}, 60);
        ASSERT_NE(mapState(window), "IsViewable");
    }

    LaunchCommand again = command({{"ZELTO_TEST_MAIN", ""}});
    ProcessResult second = runProcess(again.argv, again.environment);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    char expected[80];
    std::snprintf(expected, sizeof expected, "found window 0x%lx\n%s", std::stoul(window), GetParam().steps);
    EXPECT_NE(log().find(expected), std::string::npos) << log();
    EXPECT_EQ(mapState(window), "IsViewable");
    // Without a manager the window is given the input focus itself.
    ProcessResult focus = runProcess({"/usr/bin/xdotool", "getwindowfocus"}, {{"DISPLAY", display()}});
    EXPECT_EQ(focus.out, window + "\n");
    writeFile(stop, "");
    ProcessResult r = first->wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Linux, WithoutAWindowManager,
                         ::testing::Values(BareDisplayCase{"Shown", false, "foreground\npopup\ndone\n"},
                                           BareDisplayCase{"Iconic", true, "restore\nforeground\npopup\ndone\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MissingDesktopCase {
    const char* name;
    const char* display;  // "own": the test's own desktop
    bool withoutXLibrary;
    const char* logged;
    const char* config = "";  // after the splash configuration: a later line wins
};

class WithoutDesktop : public DesktopOnLinux, public ::testing::WithParamInterface<MissingDesktopCase> {};

TEST_P(WithoutDesktop, StartsWithoutASplash) {
    std::map<std::string, std::string> env;
    if (std::string(GetParam().display) == "own") {
        ASSERT_NO_FATAL_FAILURE(startDesktop());
        env["DISPLAY"] = display();
    } else {
        env["DISPLAY"] = GetParam().display;
    }
    if (GetParam().withoutXLibrary) {
        std::filesystem::path libraries = ws->dir() / "libraries";
        std::filesystem::create_directories(libraries);
        std::filesystem::copy_file(ZELTO_NO_X11_LIBRARY, libraries / "libX11.so.6");
        env["LD_LIBRARY_PATH"] = libraries.string();
    }
    pack(std::string(kSplashConfig) + GetParam().config);
    LaunchCommand run = command(env);
    ProcessResult r = runProcess(run.argv, run.environment);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recorded("main done"));
    std::string text = log();
    EXPECT_NE(text.find(std::string("No splash screen window: ") + GetParam().logged), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Linux, WithoutDesktop,
    ::testing::Values(MissingDesktopCase{"NoDisplay", "", false, "no X display (DISPLAY is not set)\n"},
                      MissingDesktopCase{"NoServer", ":7919", false, "the X display :7919 could not be opened\n"},
                      MissingDesktopCase{"NoXLibrary", "own", true, "the X library libX11.so.6 could not be loaded\n"},
                      MissingDesktopCase{"NoWindowSize", "own", false, "the splash size 0x200 is not a window size\n",
                                         "splash.width = 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
