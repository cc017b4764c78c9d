// The launcher temp directory removed when a signal ends the start before the
// Java VM installs its own handlers. The handler may interrupt anything, so it
// uses only async-signal-safe calls on a path prepared beforehand.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PlatformTermination.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kRemovalPasses = 8;  // entries removed while listing may be skipped: list again

// The handler cannot allocate, so the paths wait in fixed storage; a longer path is not armed and its
// directory is left to a later start's clean-up.
char gDirectory[8192];
char gFile[8192];
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gFileArmed = 0;
volatile pid_t gOwner = 0;  // a child between fork and exec must not remove its parent's directory
bool gInstalled = false;

struct LinuxDirent {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool isDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// One pass over the directory; true when it removed something.
bool removeEntriesOnce(int directory) {
    alignas(8) char buffer[4096];
    bool removed = false;
    lseek(directory, 0, SEEK_SET);
    for (;;) {
        long got = syscall(SYS_getdents64, directory, buffer, sizeof buffer);
        if (got <= 0) return removed;
        for (long at = 0; at < got;) {
            const LinuxDirent* entry = reinterpret_cast<const LinuxDirent*>(buffer + at);
            at += entry->length;
            if (isDotEntry(entry->name)) continue;
            if (unlinkat(directory, entry->name, 0) == 0 || unlinkat(directory, entry->name, AT_REMOVEDIR) == 0)
                removed = true;
        }
    }
}

void removeDirectoryNow() {
    int directory = open(gDirectory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory >= 0) {
        for (int pass = 0; pass < kRemovalPasses && removeEntriesOnce(directory); ++pass) {
        }
        close(directory);
    }
    rmdir(gDirectory);
}

// Removes the directory, then lets the signal end the process with its own status.
void onTerminationSignal(int signal) {
    int savedErrno = errno;
    if (gFileArmed && getpid() == gOwner) unlink(gFile);
    if (gArmed && getpid() == gOwner) removeDirectoryNow();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    errno = savedErrno;
}

void installHandlers() {
    if (gInstalled) return;
    gInstalled = true;
    for (int signal : kSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = onTerminationSignal;
        sigfillset(&handler.sa_mask);  // one handler at a time: the directory is removed once
        sigaction(signal, &handler, nullptr);
    }
}

// The handlers must never see a half-copied path.
void withSignalsBlocked(void (*work)(const std::string&), const std::string& text) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    work(text);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

void removeOnTermination(const std::string& directory) {
    if (directory.empty() || directory.size() >= sizeof gDirectory) return;
    withSignalsBlocked(
        [](const std::string& path) {
            std::memcpy(gDirectory, path.c_str(), path.size() + 1);
            gOwner = getpid();
            gArmed = 1;
            installHandlers();
        },
        directory);
}

void keepOnTermination() { gArmed = 0; }

void deleteOnTermination(const std::string& file) {
    gFileArmed = 0;
    if (file.empty() || file.size() >= sizeof gFile) return;
    withSignalsBlocked(
        [](const std::string& path) {
            std::memcpy(gFile, path.c_str(), path.size() + 1);
            gOwner = getpid();
            gFileArmed = 1;
            installHandlers();
        },
        file);
}

}  // namespace platform
