// The Linux launcher showing its splash image through the real JDK's splash library on a display of the test's own,
// and starting without a splash when the runtime has no such library.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "ImageFiles.h"
#include "Screen.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

// Both tests depend on a JDK at this path. The first needs its lib/libsplashscreen.so, and the
// second mirrors its bin and lib.
const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
// The screenshot check assumes the image is centred on the screen, so this size also gives its
// position.
constexpr int kWidth = 200, kHeight = 120;
// The left half of the image is one colour and the right half the other. A sample from each half
// shows the image is there and the right way round.
constexpr uint32_t kMagenta = 0xC02090, kCyan = 0x20C0C0;

class SplashOnLinux : public LinuxWorkspaceFixture {
protected:
    // The early return keeps a skipped fixture from touching ws.
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        gate = ws->dir() / "gate";
        // The image's columns 0 to 99 are magenta and columns 100 to 199 are cyan.
        writeFile(ws->dir() / "splash.png",
                  test_images::pngFile(kWidth, kHeight, [](int x, int) { return x < kWidth / 2 ? kMagenta : kCyan; }));
    }

    // The runtime home is appended right after the B on the jvm.search line, so each test picks
    // which runtime the launcher finds.
    void pack(const std::string& home) {
        std::vector<std::string> extra = {"--splash-image", (ws->dir() / "splash.png").string(), "--file",
                                          ZELTO_TEST_APP_JAR};
        ProcessResult packed = ws->pack("app.type = 2\nsplash.enabled = 1\nsplash.library = 1\njvm.search = B" + home +
                                            "\nmessage.1005 = VM failed\n",
                                        launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    // The test main blocks until the gate file exists, which keeps the process and its splash up
    // while screenshots are taken. ZELTO_LOG makes the launcher write the tvk_nlog_ file that
    // log() reads.
    LaunchCommand command(const std::string& display) const {
        return ws->command(launcher, {},
                           {{"ZELTO_LOG", "yes"},
                            {"DISPLAY", display},
                            {"ZELTO_TEST_MAIN", "wait:" + gate.string()},
                            {"ZELTO_TEST_RECORD", (ws->dir() / "record.txt").string()}});
    }

    // This returns the first tvk_nlog_ file found in directory order, or an empty string when
    // there is none.
    std::string log() const {
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return {};
    }

    std::filesystem::path gate;
};

TEST_F(SplashOnLinux, TheJdkSplashLibraryShowsTheImage) {
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    pack(kJdk);
    LaunchCommand run = command(display.name());
    BackgroundProcess app(run.argv, run.environment);
    Screenshot shot;
    auto showsImage = [&] {
        // Each poll overwrites the same artefact file, so the last screenshot taken is the one
        // kept.
        shot = takeScreenshot(display.name(), artefactDirectory() / "linux-library-splash.png");
        // On a 1024x768 screen, left is (1024-200)/2 = 412 and top is (768-120)/2 = 324. The
        // samples fall 20 pixels inside each half.
        int left = (shot.width - kWidth) / 2, top = (shot.height - kHeight) / 2;
        return shot.valid() && shot.at(left + 20, top + 20) == kMagenta &&
               shot.at(left + kWidth - 20, top + 20) == kCyan;
    };
    EXPECT_TRUE(pollUntil(showsImage)) << log();
    // Opening the gate only after the image was seen lets the test main finish, so wait() returns.
    writeFile(gate, "");
    ProcessResult r = app.wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string text = log();
    // The log must show the library loaded from the JDK's lib directory through bin/.., and the
    // in-memory image load returning 1.
    EXPECT_NE(text.find("loading splashscreen dll from " + kJdk + "/bin/../lib/libsplashscreen.so\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("splash load memory returned 1 ("), std::string::npos) << text;
}

// A runtime home like the JDK's but without the splash library.
std::string runtimeWithoutSplashLibrary(const std::filesystem::path& home) {
    // Only bin and lib are mirrored. Each entry except libsplashscreen.so becomes a symlink, and
    // whole subdirectories are linked as they are.
    for (const char* directory : {"bin", "lib"}) {
        std::filesystem::create_directories(home / directory);
        for (const auto& entry : std::filesystem::directory_iterator(kJdk + "/" + directory))
            if (entry.path().filename() != "libsplashscreen.so")
                std::filesystem::create_symlink(entry.path(), home / directory / entry.path().filename());
    }
    return home.string();
}

// With the gate written first, main returns at once. The empty DISPLAY and the synchronous run
// need no screen.
TEST_F(SplashOnLinux, ARuntimeWithoutTheLibraryStartsWithoutASplash) {
    pack(runtimeWithoutSplashLibrary(ws->dir() / "jre"));
    writeFile(gate, "");
    LaunchCommand run = command("");
    ProcessResult r = runProcess(run.argv, run.environment);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string text = log();
    // The missing library shows up only as this log line. The application still runs to "main
    // done".
    EXPECT_NE(text.find("ERROR: Could not load splashscreen.dll"), std::string::npos) << text;
    EXPECT_NE(readFile(ws->dir() / "record.txt").find("main done"), std::string::npos);
}

}  // namespace
}  // namespace e2e
