// The fixture of the suites that run the Linux launcher on an X desktop of the test's own (Xvfb with a window
// manager) or on a bare X server: the splash bitmap, the controls the test application's splash driver reads, the
// launcher's log, screenshots and the windows on the display.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Harness.h"
#include "ImageFiles.h"
#include "Screen.h"
#include "SplashPicture.h"
#include "WorkspaceFixture.h"

namespace e2e {

inline constexpr char kSplashTitle[] = "^Zelto splash test$";
inline constexpr char kAppWindow[] = "Zelto application window";

class LinuxDesktopFixture : public LinuxWorkspaceFixture {
protected:
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        controls = ws->dir() / "controls";
        std::filesystem::create_directories(controls);
        record = ws->dir() / "record.txt";
        writeFile(ws->dir() / "splash.bmp",
                  test_images::bmpFile(splash_picture::kImageWidth, splash_picture::kImageHeight, [](int x, int) {
                      return x < splash_picture::kImageWidth / 2 ? splash_picture::kYellow : splash_picture::kBlue;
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
    // Written whole under another name and renamed: the driver acts as soon as the name appears, and must never
    // read a file still being written (an empty text would never show on the screen).
    void control(const std::string& name, const std::string& text = "") const {
        writeFile(controls / (name + ".part"), text);
        std::filesystem::rename(controls / (name + ".part"), controls / name);
    }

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

    std::unique_ptr<OwnDesktop> desktop;
    std::unique_ptr<OwnDisplay> bare;
    std::filesystem::path controls, record;
    std::string searchError;  // what the last window search said
};

}  // namespace e2e
