/*
 * Turns an X screen into pixels and gives tests X servers of their own. takeScreenshot has import
 * write the root window as a PNG, has convert turn that into a binary PPM, and parsePpm reads the
 * PPM into a Screenshot. OwnDisplay forks Xvfb and learns the display number it chose through a
 * pipe. OwnDesktop starts openbox on an OwnDisplay and polls windowProperty until the manager
 * announces itself.
 */
#include "Screen.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "Harness.h"
#include "ProcessRunner.h"

namespace e2e {

uint32_t Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are packed with no padding, so for width 1024 the pixel (2, 1) starts at byte (1 * 1024
    // + 2) * 3 = 3078.
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

// Bounds are half-open and are not clipped, so points outside the picture read as 0 and are
// counted when the colour asked for is 0.
int Screenshot::count(int x0, int y0, int x1, int y1, uint32_t colour) const {
    int found = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) found += at(x, y) == colour ? 1 : 0;
    return found;
}

namespace {

// "P6\n<width> <height>\n255\n" and the pixels.
Screenshot parsePpm(const std::string& ppm) {
    std::istringstream in(ppm);
    std::string magic;
    int maxValue = 0;
    Screenshot shot;
    in >> magic >> shot.width >> shot.height >> maxValue;
    // Skips the single whitespace byte that ends the header.
    in.get();
    size_t size = static_cast<size_t>(shot.width) * shot.height * 3;
    // A bad header or too little data gives a default Screenshot, whose valid() is false.
    if (magic != "P6" || maxValue != 255 || ppm.size() < size) return {};
    // Takes the last width * height * 3 bytes rather than reading on from the stream position.
    shot.rgb.assign(ppm.end() - static_cast<std::ptrdiff_t>(size), ppm.end());
    return shot;
}

}  // namespace

Screenshot takeScreenshot(const std::string& display, const std::filesystem::path& png) {
    std::filesystem::create_directories(png.parent_path());
    // A failure of either tool gives an invalid Screenshot; the PNG stays at `png` as an artefact.
    ProcessResult shot = runProcess({"/usr/bin/import", "-window", "root", png.string()}, {{"DISPLAY", display}}, 60);
    if (shot.exitCode != 0) return {};
    ProcessResult pixels = runProcess({"/usr/bin/convert", png.string(), "-depth", "8", "ppm:-"}, {}, 60);
    return pixels.exitCode == 0 ? parsePpm(pixels.out) : Screenshot{};
}

std::filesystem::path artefactDirectory() { return std::filesystem::current_path() / "artefacts"; }

// One try: false when the server ended without naming its display (another server, such as one that xvfb-run
// started at the same moment, took the number it had chosen).
bool OwnDisplay::start() {
    int fds[2];
    // Xvfb writes its chosen display number, ended by a newline, to the write end passed as
    // -displayfd.
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // The child gets its own process group.
        setpgid(0, 0);
        std::string fd = std::to_string(fds[1]);
        // No reset when the last client leaves: a client connecting during a reset would be refused.
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24", "-nolisten",
              "tcp", static_cast<char*>(nullptr));
        // Reached only if exec fails; the parent then reads end-of-file and gets no number.
        _exit(127);
    }
    // The parent closes its copy of the write end so that read returns end-of-file once the child
    // is gone.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
        return true;
    }
    // Reaps the server that ended without naming a display.
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return false;
}

OwnDisplay::OwnDisplay() {
    // Up to five tries; if all of them fail, name_ stays empty and the destructor does nothing.
    for (int attempt = 0; attempt < 5 && !start(); ++attempt) {
    }
}

OwnDisplay::~OwnDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits for the server to end, so no zombie process is left behind.
    waitpid(pid_, nullptr, 0);
}

OwnDesktop::OwnDesktop() {
    if (display_.name().empty()) return;
    managerPid_ = fork();
    if (managerPid_ == 0) {
        setpgid(0, 0);
        setenv("DISPLAY", display_.name().c_str(), 1);
        // Discards the manager's standard output and standard error.
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The manager is ready once it announces itself on the root window.
    bool ready = pollUntil([this] {
        return windowProperty(display_.name(), "root", "_NET_SUPPORTING_WM_CHECK").find("window id") !=
               std::string::npos;
    });
    // If the manager never announced itself, name_ stays empty, but the manager is still stopped
    // in the destructor.
    if (ready) name_ = display_.name();
}

OwnDesktop::~OwnDesktop() {
    if (managerPid_ <= 0) return;
    // The destructor body runs before display_ is destroyed, so the manager is stopped while its
    // server is still there.
    kill(managerPid_, SIGTERM);
    waitpid(managerPid_, nullptr, 0);
}

// "root" selects the root window; any other value is passed to xprop as a window id.
std::string windowProperty(const std::string& display, const std::string& window, const std::string& property) {
    std::vector<std::string> argv = {"/usr/bin/xprop"};
    if (window == "root")
        argv.push_back("-root");
    else
        argv.insert(argv.end(), {"-id", window});
    argv.push_back(property);
    ProcessResult r = runProcess(argv, {{"DISPLAY", display}}, 60);
    return r.exitCode == 0 ? r.out : std::string();
}

}  // namespace e2e
