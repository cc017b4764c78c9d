// The operating-system seam: child processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A command for a child process. Windows starts `commandLine` as it is; other
// systems run `arguments` (the program first) without a shell, and the command
// line only appears in log lines.
struct ChildCommand {
    std::string commandLine;
    std::vector<std::string> arguments;
};

struct ChildProcess {
    intptr_t process = 0;
    intptr_t thread = 0;
    bool reaped = false;
    uint32_t exitCode = 0;
    bool crashed = false;  // ended by a signal or an unhandled exception, not by exiting
};

constexpr uint32_t kStillRunning = 259;  // the exit code of a child that has not ended (STILL_ACTIVE)
constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// The form of a program path for a command line: the short (8.3) form where the
// system has one, else the path itself.
std::string commandLinePath(const std::string& path);

// Starts the command with its window hidden, standard input and output null and
// standard error written to `errorFile` (truncated; none when it cannot be
// opened). False when the child cannot be started; `error` is the system's code.
bool startWithErrorFile(const ChildCommand& command, const std::string& errorFile, ChildProcess& child,
                        uint32_t& error);
// Starts the command with its window hidden and the launcher's standard handles.
bool startChild(const ChildCommand& command, ChildProcess& child, uint32_t& error);

// Starts the command on its own, with nothing of the launcher's (no standard handles, no console, its own session
// or process group), so that it outlives the launcher and no terminal signal reaches it; the child is not waited for.
bool startDetached(const ChildCommand& command, uint32_t& error);
// Makes this process yield to every other: work nobody waits for.
void lowerOwnPriority();

// Waits at most `milliseconds` (or kWaitForever) and returns the exit code, or
// kStillRunning when the child has not ended by then.
uint32_t waitForChild(ChildProcess& child, uint32_t milliseconds);
// Ends the child and waits (briefly) until it has ended.
void terminateChild(ChildProcess& child, uint32_t exitCode);
// Releases the handles; a child that still runs is left running.
void closeChild(ChildProcess& child);

// The full path of a program found on the executable search path (PATH, and on
// Windows first the launcher's and the system directories; never the current
// directory unless PATH names it).
bool findOnSearchPath(const std::string& fileName, std::string& found);

}  // namespace platform
