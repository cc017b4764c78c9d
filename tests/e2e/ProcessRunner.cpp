/*
 * Starts programs for end-to-end tests and collects their output and exit status. runProcess and
 * BackgroundProcess start the child the same way: childEnvironment and pointers build execve's
 * arrays, and the child reads /dev/null and gets a process group of its own. runProcess drains
 * both outputs through pipes with poll until they close or the deadline passes, then reaps.
 * BackgroundProcess writes them to unlinked files, which wait reads once the process has been
 * reaped.
 */
#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace e2e {
namespace {

// Keeps each inherited entry whose name is not overridden, then appends only the non-empty
// overrides. An entry without '=' is compared whole, because find returns npos.
std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (!overrides.count(text.substr(0, text.find('=')))) result.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        if (!value.empty()) result.push_back(name + "=" + value);
    return result;
}

// The pointers aim into texts, so texts must outlive the result and must not be resized. The
// trailing null ends the array, as execve requires.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(&text[0]);
    result.push_back(nullptr);
    return result;
}

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                         int timeoutSeconds) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = childEnvironment(environment);
    std::vector<char*> argPointers = pointers(args);
    std::vector<char*> envPointers = pointers(env);
    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps the pipe ends out of the executed program, except where dup2 puts them as
    // fds 1 and 2. On failure, the default result has exitCode -1 and pid 0.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // A group of its own lets kill(-pid) below also reach anything the program started.
        setpgid(0, 0);
        execve(argPointers[0], argPointers.data(), envPointers.data());
        // Reached only when execve fails. argv[0] must be a path, because execve does no PATH
        // search.
        _exit(127);
    }
    // The parent's write ends must be closed, or read would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    result.pid = pid;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    double deadline = now() + timeoutSeconds;
    int open = 2;
    while (open > 0) {
        int wait = static_cast<int>((deadline - now()) * 1000);
        if (wait <= 0) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, wait) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    // This reap blocks; after a timeout it follows the SIGKILL. A killed child leaves exitCode at
    // -1.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

namespace {

// Creates a temporary file and removes its name at once. The open descriptor keeps the file alive
// until its last copy is closed.
int unnamedFile() {
    char name[] = "/tmp/zelto-e2e-outXXXXXX";
    int fd = mkostemp(name, O_CLOEXEC);
    if (fd >= 0) unlink(name);
    return fd;
}

std::string contentOf(int fd) {
    std::string content;
    char buffer[65536];
    ssize_t n;
    // pread leaves the file offset it shares with the child's descriptors unchanged, so reading
    // never moves the point where the child writes.
    for (off_t offset = 0; (n = pread(fd, buffer, sizeof buffer, offset)) > 0; offset += n)
        content.append(buffer, static_cast<size_t>(n));
    return content;
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv,
                                     const std::map<std::string, std::string>& environment) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = childEnvironment(environment);
    std::vector<char*> argPointers = pointers(args);
    std::vector<char*> envPointers = pointers(env);
    outFd_ = unnamedFile();
    errFd_ = unnamedFile();
    pid_ = fork();
    if (pid_ == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outFd_, 1);
        dup2(errFd_, 2);
        setpgid(0, 0);
        execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }
    if (pid_ > 0) setpgid(pid_, pid_);  // also here, so that kill() cannot come before the child's own call
}

BackgroundProcess::~BackgroundProcess() {
    // kill and then wait reap the group leader before the descriptors are closed, so no zombie
    // stays behind.
    if (!finished()) {
        kill();
        wait();
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

bool BackgroundProcess::finished() {
    // A pid_ of -1 means fork failed, and that counts as finished. WNOHANG returns 0 while the
    // child runs, so reaped_ stays false.
    if (reaped_ || pid_ <= 0) return true;
    reaped_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return reaped_;
}

ProcessResult BackgroundProcess::wait(int timeoutSeconds) {
    ProcessResult result;
    result.pid = pid_;
    double deadline = now() + timeoutSeconds;
    // Checks every 10 ms. On timeout the whole group is killed, and a blocking waitpid reaps the
    // leader.
    while (!finished()) {
        if (now() > deadline) {
            result.timedOut = true;
            kill();
            if (pid_ > 0) reaped_ = waitpid(pid_, &status_, 0) == pid_;
            break;
        }
        usleep(10000);
    }
    if (reaped_ && WIFEXITED(status_)) result.exitCode = WEXITSTATUS(status_);
    if (reaped_ && WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
    result.out = contentOf(outFd_);
    result.err = contentOf(errFd_);
    return result;
}

void BackgroundProcess::kill() {
    // Skipped after reaping, because the pid may then name an unrelated process. -pid_ targets the
    // whole group.
    if (pid_ > 0 && !reaped_) ::kill(-pid_, SIGKILL);
}

void BackgroundProcess::signal(int signal) {
    if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

}  // namespace e2e
