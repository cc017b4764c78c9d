// How soon the native splash is on the screen: the time from starting a launcher to the X server's map
// notification of its splash window, on the display that DISPLAY names (one without a window manager, so the map
// is the splash's own). Prints the median and the slowest of the runs, and the first (the one with cold caches).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/X11Library.h"

extern char** environ;

namespace {

using platform::x11::Library;

// Milliseconds from the launcher's start to the first window mapped on the root; negative when none came in time.
double mapMilliseconds(const Library& x, const char* launcher) {
    Display* display = platform::x11::openDisplay();
    if (!display) return -1;
    x.XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    x.XSync(display, False);
    char* argv[] = {const_cast<char*>(launcher), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    double elapsed = -1;
    if (posix_spawn(&pid, launcher, &files, nullptr, argv, environ) == 0) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        while (elapsed < 0) {
            if (!x.XPending(display) && poll(&connection, 1, 10000) <= 0) break;
            XEvent event;
            x.XNextEvent(display, &event);
            if (event.type == MapNotify)
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    posix_spawn_file_actions_destroy(&files);
    platform::x11::closeDisplay(display);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    const Library* x = platform::x11::library();
    if (argc != 3 || !x) {
        std::fprintf(stderr, "usage: %s RUNS LAUNCHER (with DISPLAY set and libX11 installed)\n", argv[0]);
        return 2;
    }
    std::vector<double> times;
    for (int run = 0; run < std::atoi(argv[1]); ++run) {
        double milliseconds = mapMilliseconds(*x, argv[2]);
        if (milliseconds < 0) {
            std::fprintf(stderr, "no splash window was mapped\n");
            return 1;
        }
        times.push_back(milliseconds);
    }
    double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("launcher start to splash window mapped, %zu runs: median %6.1f ms, slowest %6.1f ms, first %6.1f ms\n",
                times.size(), times[times.size() / 2], times.back(), first);
    return 0;
}
