/*
 * Writes the diagnostic log lazily and under one lock. The first logging call initialises the
 * state kept in RunState. If logging is off, it sets logOff so that later calls return before
 * taking the lock. If logging is on, it picks a unique log file, or a fallback path, and writes a
 * header line. Each line after that reopens the file by its path, writes, and closes it again.
 */
#include "report/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformThread.h"
#include "state/RunState.h"

namespace {

// Never destroyed: another thread may still log while the process exits.
platform::Lock& logLock() {
    static platform::Lock* lock = new platform::Lock;
    return *lock;
}

bool loggingRequested() {
    std::string value;
    // Either variable counts, but only the exact value "yes"; any other value leaves logging off.
    return (platform::getEnvironmentVariable("ZELTO_LOG", value) && value == "yes") ||
           (platform::getEnvironmentVariable("TARVELKIN_LOG", value) && value == "yes");
}

void initialise(RunState& state) {
    std::string& path = state.logPath;
    std::FILE*& file = state.logFile;
    state.logInitialised = true;
    if (!loggingRequested()) {
        // This release store pairs with the acquire load in writeLine, which reads the flag
        // without the lock.
        state.logOff.store(true, std::memory_order_release);
        return;
    }
    path = platform::createUniqueLogFile();
    if (!path.empty()) file = platform::openLogFile(path, false);
    if (!file) {
        path = platform::logFallbackPath();
        file = platform::openLogFile(path, false);
        // logInitialised is already true and path stays the fallback, so each later line tries
        // that path again.
        if (!file) return;
    }
    std::time_t now = std::time(nullptr);
    // ctime's text ends in a newline of its own, so the header is followed by an empty line.
    std::fprintf(file, "Started executable %s at %s\n", platform::moduleFileName().c_str(), std::ctime(&now));
    std::fflush(file);
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // A copy is used because vsnprintf consumes the list, and args is still needed for the second
    // pass.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // For example, a 600-character line gives n = 600: the 512-byte try was too small, so 601
    // bytes are allocated for the terminator, and the string is then cut back to 600.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), fmt, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

void writeLine(const char* prefix, const char* fmt, va_list args) {
    RunState& state = runState();
    // Decided off: calls return without taking the lock.
    if (state.logOff.load(std::memory_order_acquire)) return;
    platform::LockHold hold(logLock());
    std::FILE*& file = state.logFile;
    // This is skipped on the very first call, when path is still empty: initialise then opens the
    // file itself.
    if (!state.logPath.empty() && !file) file = platform::openLogFile(state.logPath, true);
    if (!state.logInitialised) initialise(state);
    if (!file) return;
    std::string line = prefix + format(fmt, args) + "\n";
    std::fputs(line.c_str(), file);
    std::fclose(file);
    file = nullptr;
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
    return runState().logPath;
}
