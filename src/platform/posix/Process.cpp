// Process, command line and environment on POSIX systems.
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"

namespace platform {

const bool kPeExecutable = false;
const bool kCommandLineIsSplit = true;
const char kPathSeparator = '/';
const char kPathListSeparator = ':';
const bool kEightBitTextIsUtf8 = true;
const bool kKeepsNetworkPrefix = false;

namespace {
// Set by recordArguments and empty until then, when argumentsWide and argumentTail return nothing.
// Only the pointer is stored, so the argv array must outlive later calls.
int gArgc = 0;
char** gArgv = nullptr;
}  // namespace

void recordArguments(int argc, char** argv) {
    gArgc = argc;
    gArgv = argv;
}

// Empty here: no single command-line string exists, and the arguments come from the recorded argv.
std::string commandLineNarrow() { return {}; }

std::u16string commandLineWide() { return {}; }

std::vector<std::u16string> argumentsWide() {
    std::vector<std::u16string> args;
    for (int i = 0; i < gArgc; ++i) args.push_back(fileTextToUtf16(gArgv[i]));
    return args;
}

std::string argumentTail() {
    std::string tail;
    // Arguments after argv[0] are joined by single spaces without quoting, so one argument
    // containing a space looks the same as two.
    for (int i = 1; i < gArgc; ++i) {
        if (i > 1) tail += ' ';
        tail += gArgv[i];
    }
    return tail;
}

// The value a Windows process gets when nothing asks for another (SW_SHOWDEFAULT).
int showWindowValue() { return 10; }

void* moduleHandle() { return nullptr; }

uint32_t currentProcessId() { return static_cast<uint32_t>(getpid()); }

// Id 0 and ids past pid_t would address a process group or nothing.
bool processRunning(uint32_t processId) {
    if (processId == 0 || processId > 0x7fffffffu) return false;
    // Signal 0 only checks; EPERM means the process exists but may not be signalled, so it still
    // counts as running.
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

uint32_t lastErrorCode() { return static_cast<uint32_t>(errno); }

void hardenSearchPaths() {}

void initCommonControls() {}

bool requestReboot() { return false; }

// ms is widened to useconds_t before the multiplication by 1000.
void sleepMilliseconds(unsigned ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

bool getEnvironmentVariable(const std::string& name, std::string& value) {
    const char* found = std::getenv(name.c_str());
    if (!found) return false;
    value = found;
    return true;
}

}  // namespace platform
