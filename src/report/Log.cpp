#include "report/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformThread.h"

namespace {

// Never destroyed: another thread may still log while the process exits.
platform::Lock& logLock() {
    static platform::Lock* lock = new platform::Lock;
    return *lock;
}

bool gInitialised = false;
std::atomic<bool> gOff{false};  // decided off: calls return without taking the lock
std::string gPath;
std::FILE* gFile = nullptr;

bool loggingRequested() {
    std::string value;
    return (platform::getEnvironmentVariable("ZELTO_LOG", value) && value == "yes") ||
           (platform::getEnvironmentVariable("TARVELKIN_LOG", value) && value == "yes");
}

void initialise() {
    gInitialised = true;
    if (!loggingRequested()) {
        gOff.store(true, std::memory_order_release);
        return;
    }
    gPath = platform::createUniqueLogFile();
    if (!gPath.empty()) gFile = platform::openLogFile(gPath, false);
    if (!gFile) {
        gPath = platform::logFallbackPath();
        gFile = platform::openLogFile(gPath, false);
        if (!gFile) return;
    }
    std::time_t now = std::time(nullptr);
    std::fprintf(gFile, "Started executable %s at %s\n", platform::moduleFileName().c_str(), std::ctime(&now));
    std::fflush(gFile);
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), fmt, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

void writeLine(const char* prefix, const char* fmt, va_list args) {
    if (gOff.load(std::memory_order_acquire)) return;
    platform::LockHold hold(logLock());
    if (!gPath.empty() && !gFile) gFile = platform::openLogFile(gPath, true);
    if (!gInitialised) initialise();
    if (!gFile) return;
    std::string line = prefix + format(fmt, args) + "\n";
    std::fputs(line.c_str(), gFile);
    std::fclose(gFile);
    gFile = nullptr;
}

}  // namespace

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    writeLine("", fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    writeLine("ERROR: ", fmt, args);
    va_end(args);
}

std::string logPath() {
    platform::LockHold hold(logLock());
    return gPath;
}

void resetLogForTest() {
    platform::LockHold hold(logLock());
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
    gInitialised = false;
    gOff.store(false);
    gPath.clear();
}
