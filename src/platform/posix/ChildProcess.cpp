// Child processes on POSIX systems: posix_spawn with an argument vector, no shell.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/PlatformDirectoryList.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformProcess.h"

extern char** environ;

namespace platform {

namespace {

pid_t pidOf(const ChildProcess& child) { return static_cast<pid_t>(child.process); }

bool spawn(const ChildCommand& command, const posix_spawn_file_actions_t* actions, ChildProcess& child,
           uint32_t& error) {
    if (command.arguments.empty()) {
        error = ENOENT;
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ);
    if (status != 0) {
        error = static_cast<uint32_t>(status);
        return false;
    }
    child = ChildProcess{};
    child.process = pid;
    return true;
}

// Collects the child's end when it has come (or, with `block`, waits for it).
bool reap(ChildProcess& child, bool block) {
    if (child.reaped) return true;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pidOf(child), &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return false;
    child.reaped = true;
    // A child whose end cannot be learned counts as failed.
    if (done < 0)
        child.exitCode = 1;
    else if (WIFEXITED(status))
        child.exitCode = static_cast<uint32_t>(WEXITSTATUS(status));
    else {
        child.exitCode = 128 + static_cast<uint32_t>(WTERMSIG(status));
        child.crashed = true;
    }
    return true;
}

int64_t nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Sleeps until the child ends or the time is up: on a process descriptor where
// the kernel has them, else in short steps.
void awaitEnd(ChildProcess& child, int64_t deadline) {
    int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pidOf(child), 0));
    while (!reap(child, false)) {
        int64_t left = deadline - nowMilliseconds();
        if (left <= 0) break;
        if (descriptor >= 0) {
            pollfd watch{descriptor, POLLIN, 0};
            poll(&watch, 1, static_cast<int>(left < 1000000 ? left : 1000000));
        } else {
            usleep(static_cast<useconds_t>(left < 5 ? left : 5) * 1000);
        }
    }
    if (descriptor >= 0) close(descriptor);
}

}  // namespace

std::string commandLinePath(const std::string& path) { return path; }

bool startWithErrorFile(const ChildCommand& command, const std::string& errorFile, ChildProcess& child,
                        uint32_t& error) {
    int errorFd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    bool started = spawn(command, &actions, child, error);
    posix_spawn_file_actions_destroy(&actions);
    if (errorFd >= 0) close(errorFd);
    return started;
}

bool startChild(const ChildCommand& command, ChildProcess& child, uint32_t& error) {
    return spawn(command, nullptr, child, error);
}

bool startDetached(const ChildCommand& command, uint32_t& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else of the caller's: a parent waiting for the end of a pipe it gave the launcher must not wait for
    // a detached helper that runs long after the launcher has ended.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> argv;
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status =
        command.arguments.empty() ? ENOENT : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    error = static_cast<uint32_t>(status);
    return status == 0;
}

void lowerOwnPriority() { setpriority(PRIO_PROCESS, 0, 19); }

uint32_t systemWaitForChild(ChildProcess& child, uint32_t milliseconds) {
    if (milliseconds == kWaitForever)
        reap(child, true);
    else
        awaitEnd(child, nowMilliseconds() + milliseconds);
    return child.reaped ? child.exitCode : kStillRunning;
}

void terminateChild(ChildProcess& child, uint32_t exitCode) {
    if (child.reaped) return;
    kill(pidOf(child), SIGKILL);
    reap(child, true);
    child.exitCode = exitCode;
}

void closeChild(ChildProcess& child) { child = ChildProcess{}; }

// Like a shell's search: the directories of PATH in order, the first regular,
// executable file. Only anchored entries count: an empty or relative one would
// run a program planted in the current directory. The result is the file
// itself, not a symbolic link to it: a runtime's "bin/java" on PATH is usually
// reached through a chain of links (/usr/bin/java), and its libraries are found
// beside the real file only.
bool findOnSearchPath(const std::string& fileName, std::string& found) {
    std::string path;
    if (!getEnvironmentVariable("PATH", path)) return false;
    DirectoryList directories(path);
    for (std::string candidate : directories.entries()) {
        if (candidate.back() != '/') candidate += '/';
        candidate += fileName;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            char* real = realpath(candidate.c_str(), nullptr);
            found = real ? real : candidate;
            free(real);
            return true;
        }
    }
    return false;
}

}  // namespace platform
