// The Linux launcher on an X desktop of the test's own: the application's windows carrying its own class, a second
// start raising the running instance's minimised window (also without a window manager), and an error shown in a
// message window of the launcher's own where no dialog program is installed.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "LinuxDesktopFixture.h"
#include "Screen.h"
#include "SplashPicture.h"

namespace e2e {
namespace {

using namespace splash_picture;

class DesktopOnLinux : public LinuxDesktopFixture {};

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

}  // namespace
}  // namespace e2e
