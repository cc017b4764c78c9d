// Message boxes and the console on POSIX systems: a dialog through zenity or
// kdialog when there is a graphical session, a plain X11 message window when
// neither is installed, otherwise standard error.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformProcess.h"
#include "platform/PlatformUi.h"
#include "platform/posix/X11MessageWindow.h"

extern char** environ;

namespace platform {
namespace {

bool hasGraphicalSession() {
    std::string value;
    return (getEnvironmentVariable("DISPLAY", value) && !value.empty()) ||
           (getEnvironmentVariable("WAYLAND_DISPLAY", value) && !value.empty());
}

// The dialog program found as the launcher finds java: PATH in order, empty entries skipped.
std::string findOnPath(const std::string& program) {
    std::string found;
    return findOnSearchPath(program, found) ? found : std::string();
}

// Runs a dialog program and waits until the user has closed it.
bool runDialog(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return true;
}

bool showDialog(const std::string& kind, const std::string& text, const std::string& caption) {
    if (!hasGraphicalSession()) return false;
    std::string zenity = findOnPath("zenity");
    if (!zenity.empty()) return runDialog({zenity, "--" + kind, "--no-markup", "--title=" + caption, "--text=" + text});
    std::string kdialog = findOnPath("kdialog");
    if (!kdialog.empty())
        return runDialog({kdialog, "--title", caption, kind == "error" ? "--error" : "--msgbox", text});
    return showX11Message(text, caption);
}

void writeToStandardError(const std::string& text, const std::string& caption) {
    if (!caption.empty()) std::fprintf(stderr, "%s\n", caption.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace

bool windowExists(void*) { return false; }

void showErrorBox(void*, const std::string& text, const std::string& caption) {
    if (!showDialog("error", text, caption)) writeToStandardError(text, caption);
}

void showPlainBox(const std::string& text, const std::string& caption) {
    if (!showDialog("info", text, caption)) writeToStandardError(text, caption);
}

// There is no console to join; a terminal on a standard stream stands for one.
uint32_t attachParentConsole() { return (isatty(0) || isatty(1) || isatty(2)) ? 0 : 6; }

bool allocateConsole() { return false; }

}  // namespace platform
