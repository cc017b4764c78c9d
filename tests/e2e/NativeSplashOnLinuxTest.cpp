// The Linux launcher's native splash window on an X desktop of the test's own: its picture and texts, driven by the
// Java controller of a real application, taken down by the application's first window or kept above it when
// configured; and a start without a display or without the X library, which goes on without a splash.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "LinuxDesktopFixture.h"
#include "Screen.h"
#include "SplashPicture.h"

namespace e2e {
namespace {

using namespace splash_picture;
constexpr int kHangGuardSeconds = 300;

class NativeSplashOnLinux : public LinuxDesktopFixture {};

TEST_F(NativeSplashOnLinux, ShowsBitmapAndTextsThenFollowsTheController) {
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
    // The application has handed the text to the controller; the splash thread paints it at its next look. The
    // guards are hang guards only: a loaded machine only makes both waits longer.
    ASSERT_TRUE(pollUntil([&] { return recorded("text set: Almost there and nearly done"); }, kHangGuardSeconds))
        << readFile(record) << log();
    Screenshot changed;
    ASSERT_TRUE(pollUntil(
        [&] {
            changed = screenshot("linux-splash-new-text");
            return changed.valid() && statusPixels(changed, left, top) != before &&
                   statusPixels(changed, left, top).size() > before.size();
        },
        kHangGuardSeconds))
        << log();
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

class NativeSplashOnLinuxBesideAppWindow : public NativeSplashOnLinux,
                                           public ::testing::WithParamInterface<WindowCase> {};

// The application's window (400x300) is centred over the splash (320x200).
TEST_P(NativeSplashOnLinuxBesideAppWindow, AutoOffAndTopmost) {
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
    Linux, NativeSplashOnLinuxBesideAppWindow,
    ::testing::Values(WindowCase{"AutoOff", "splash.auto.off = 1\n", true, false},
                      WindowCase{"Topmost", "splash.topmost = 1\nsplash.auto.off = 0\n", false, true},
                      WindowCase{"NotTopmost", "splash.topmost = 0\nsplash.auto.off = 0\n", false, false}),
    [](const auto& info) { return std::string(info.param.name); });
struct MissingDesktopCase {
    const char* name;
    const char* display;  // "own": the test's own desktop
    bool withoutXLibrary;
    const char* logged;
    const char* config = "";  // after the splash configuration: a later line wins
};

class NativeSplashOnLinuxWithoutDesktop : public NativeSplashOnLinux,
                                          public ::testing::WithParamInterface<MissingDesktopCase> {};

TEST_P(NativeSplashOnLinuxWithoutDesktop, StartsWithoutASplash) {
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
    Linux, NativeSplashOnLinuxWithoutDesktop,
    ::testing::Values(MissingDesktopCase{"NoDisplay", "", false, "no X display (DISPLAY is not set)\n"},
                      MissingDesktopCase{"NoServer", ":7919", false, "the X display :7919 could not be opened\n"},
                      MissingDesktopCase{"NoXLibrary", "own", true, "the X library libX11.so.6 could not be loaded\n"},
                      MissingDesktopCase{"NoWindowSize", "own", false, "the splash size 0x200 is not a window size\n",
                                         "splash.width = 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
