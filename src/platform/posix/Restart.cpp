// Starting the launcher again on POSIX systems. The new process inherits, as descriptor 3, the read end of a pipe
// whose write end only this process holds (it is closed on exec); when this process has ended, the system closes
// the write end and the new process reads the pipe's end: only then does it go on, so this process's locks are
// free by then.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/RestartNames.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformRestart.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kWaitDescriptor = 3;
constexpr long kMostDescriptors = 1 << 16;  // past this, descriptors are left to close-on-exec

struct StartFacts {
    std::string executable;
    std::vector<std::string> arguments;
    std::string directory;
    std::vector<std::string> environment;
    // The signal state the launcher was started with: the thread that ends the process (one of the VM's) may block
    // signals, and the VM handles or ignores others, which a new program would inherit.
    sigset_t mask{};
    bool ignored[NSIG] = {};
};

StartFacts& facts() {
    static StartFacts recorded;
    return recorded;
}

bool isRestartEntry(const std::string& entry) {
    std::string prefix = std::string(restart_names::kVariable) + "=";
    return entry.compare(0, prefix.size(), prefix) == 0;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(&text[0]);
    list.push_back(nullptr);
    return list;
}

// Between fork and exec only calls that are safe in the child of a threaded process.
void restoreSignals(const StartFacts& start) {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        struct sigaction action {};
        action.sa_handler = start.ignored[signal] ? SIG_IGN : SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    sigprocmask(SIG_SETMASK, &start.mask, nullptr);
}

[[noreturn]] void becomeTheNewStart(const StartFacts& start, int readEnd, char* const* argv, char* const* envp,
                                    long highest) {
    restoreSignals(start);
    if (readEnd == kWaitDescriptor) {
        fcntl(readEnd, F_SETFD, 0);
    } else {
        dup2(readEnd, kWaitDescriptor);  // the copy is not closed on exec
    }
    if (syscall(SYS_close_range, kWaitDescriptor + 1, ~0U, 0) != 0)
        for (long fd = kWaitDescriptor + 1; fd < highest; ++fd) close(static_cast<int>(fd));
    if (chdir(start.directory.c_str()) != 0) _exit(127);
    execve(start.executable.c_str(), argv, envp);
    _exit(127);
}

}  // namespace

void recordStartForRestart(int argc, char** argv) {
    StartFacts& start = facts();
    start.executable = moduleFileName();
    for (int i = 0; i < argc; ++i) start.arguments.push_back(argv[i]);
    std::string directory(4096, '\0');
    if (getcwd(&directory[0], directory.size())) start.directory = directory.c_str();
    for (char** entry = environ; entry && *entry; ++entry)
        if (!isRestartEntry(*entry)) start.environment.push_back(*entry);
    sigprocmask(SIG_BLOCK, nullptr, &start.mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        start.ignored[signal] = sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    }
}

bool startAgainAfterThisProcess(uint32_t& error) {
    StartFacts& start = facts();
    if (start.executable.empty() || start.arguments.empty() || start.directory.empty()) {
        error = ENOENT;
        return false;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = static_cast<uint32_t>(errno);
        return false;
    }
    std::vector<std::string> arguments = start.arguments;
    std::vector<std::string> environment = start.environment;
    environment.push_back(std::string(restart_names::kVariable) + "=" + std::to_string(kWaitDescriptor));
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    long highest = sysconf(_SC_OPEN_MAX);
    if (highest < 0 || highest > kMostDescriptors) highest = kMostDescriptors;
    pid_t child = fork();
    if (child == 0) becomeTheNewStart(start, ends[0], argv.data(), envp.data(), highest);
    int forkError = errno;
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        error = static_cast<uint32_t>(forkError);
        return false;
    }
    // The write end stays open until this process ends: that end is what the new start waits for.
    return true;
}

bool awaitRestartingProcess() {
    std::string value;
    if (!getEnvironmentVariable(restart_names::kVariable, value)) return false;
    unsetenv(restart_names::kVariable);
    if (value != std::to_string(kWaitDescriptor)) return false;
    struct stat info {};
    if (fstat(kWaitDescriptor, &info) != 0 || !S_ISFIFO(info.st_mode)) return false;
    fcntl(kWaitDescriptor, F_SETFD, FD_CLOEXEC);
    char byte;
    ssize_t got;
    do {
        got = read(kWaitDescriptor, &byte, 1);
    } while (got > 0 || (got < 0 && errno == EINTR));
    close(kWaitDescriptor);
    return true;
}

}  // namespace platform
