// The X display the splash tests look at: screenshots as pixels (each kept as a PNG artefact), a display of a
// test's own, and waiting for something to show without timing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top-down

    bool valid() const { return width > 0 && height > 0; }
    uint32_t at(int x, int y) const;  // 0xRRGGBB; 0 outside the picture
    // Pixels of exactly this colour in [x0, x1) x [y0, y1).
    int count(int x0, int y0, int x1, int y1, uint32_t rgb) const;
};

// The whole screen of `display`, saved as a PNG at `png` and read back.
Screenshot takeScreenshot(const std::string& display, const std::filesystem::path& png);

// A directory below the build tree where screenshots stay after the test.
std::filesystem::path artefactDirectory();

// An Xvfb server of the test's own (1024x768, 24 bits), stopped when the object goes away.
class OwnDisplay {
public:
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    // ":N", or empty when no server could be started.
    const std::string& name() const { return name_; }

private:
    bool start();

    int pid_ = -1;
    std::string name_;
};

// An Xvfb server of the test's own with the openbox window manager on it, stopped when the object goes away.
class OwnDesktop {
public:
    OwnDesktop();
    ~OwnDesktop();
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;
    // ":N" once the window manager runs, or empty when the server or the manager could not be started.
    const std::string& name() const { return name_; }

private:
    OwnDisplay display_;
    int managerPid_ = -1;
    std::string name_;
};

// A window property as xprop prints it ("NAME(TYPE) = value"), empty when the window or property is missing.
std::string windowProperty(const std::string& display, const std::string& window, const std::string& property);

}  // namespace e2e
