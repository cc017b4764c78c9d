// The lock files that stand in for named semaphores where the system has
// none: held across processes, given up when the holder ends in any way.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "SemaphoreSandbox.h"
#include "paths/TempDir.h"
#include "platform/PlatformSemaphore.h"
#include "platform/posix/LockDirectory.h"

namespace {

namespace fs = std::filesystem;
namespace lock_files = platform::lock_files;

// A child process that opens the semaphore, reports on a pipe whether the
// name existed, optionally takes the count, and then waits to be told to end.
class Holder {
public:
    Holder(const std::string& name, bool takeCount) {
        int report[2], hold[2];
        if (pipe(report) != 0 || pipe(hold) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            close(hold[1]);  // so that the parent's close is the end of the pipe
            platform::SemaphoreOpening opening = platform::createOrOpenSemaphore(name);
            if (takeCount) platform::waitForSemaphore(opening.handle);
            char existed = opening.handle == platform::kNoSemaphore ? 'f' : opening.existed ? 'y' : 'n';
            (void)!write(report[1], &existed, 1);
            char ignored;
            (void)!read(hold[0], &ignored, 1);
            _exit(0);
        }
        close(report[1]);
        close(hold[0]);
        reportFd_ = report[0];
        holdFd_ = hold[1];
    }
    ~Holder() {
        if (pid_ > 0 && !reaped_) kill(SIGKILL);
        close(reportFd_);
        if (holdFd_ >= 0) close(holdFd_);
    }
    // 'y' or 'n' for existed, 'f' for a failure, once the child has opened it.
    char opened() {
        char existed = '?';
        return read(reportFd_, &existed, 1) == 1 ? existed : '?';
    }
    // Whether the child has reported by then; a check that something does not happen.
    bool reportedWithin(int milliseconds) {
        pollfd fd{reportFd_, POLLIN, 0};
        return poll(&fd, 1, milliseconds) > 0;
    }
    // Lets the child leave normally, or ends it at once, and waits for it.
    void exitNormally() {
        close(holdFd_);
        holdFd_ = -1;
        reap();
    }
    void kill(int signal) {
        ::kill(pid_, signal);
        reap();
    }

private:
    void reap() {
        int status;
        waitpid(pid_, &status, 0);
        reaped_ = true;
    }
    pid_t pid_ = -1;
    bool reaped_ = false;
    int reportFd_ = -1;
    int holdFd_ = -1;
};

class LockFiles : public ::testing::Test {
protected:
    bool existedHere(const std::string& name) {
        platform::SemaphoreOpening opening = platform::createOrOpenSemaphore(name);
        EXPECT_NE(opening.handle, platform::kNoSemaphore);
        platform::closeSemaphore(opening.handle);
        return opening.existed;
    }
    testing_support::SemaphoreSandbox sandbox;
    std::string name = sandbox.name("_opt_apps_tool0");
};

TEST_F(LockFiles, AnotherProcessHoldingTheNameMakesItExistUntilItExits) {
    Holder holder(name, false);
    ASSERT_EQ(holder.opened(), 'n');
    EXPECT_TRUE(existedHere(name));
    holder.exitNormally();
    EXPECT_FALSE(existedHere(name));
}

TEST_F(LockFiles, TheNameVanishesWhenItsHolderIsKilled) {
    Holder holder(name, false);
    ASSERT_EQ(holder.opened(), 'n');
    platform::SemaphoreOpening mine = platform::createOrOpenSemaphore(name);
    EXPECT_TRUE(mine.existed);
    holder.kill(SIGKILL);
    EXPECT_TRUE(existedHere(name));  // this process still holds it
    platform::closeSemaphore(mine.handle);
    EXPECT_FALSE(existedHere(name));
}

TEST_F(LockFiles, AHolderSeesTheNameTakenByThisProcess) {
    platform::SemaphoreOpening mine = platform::createOrOpenSemaphore(name);
    Holder holder(name, false);
    EXPECT_EQ(holder.opened(), 'y');
    platform::closeSemaphore(mine.handle);
}

TEST_F(LockFiles, TheCountPassesFromProcessToProcess) {
    platform::SemaphoreOpening mine = platform::createOrOpenSemaphore(name);
    ASSERT_EQ(platform::waitForSemaphore(mine.handle), 0);
    Holder waiter(name, true);
    // The waiter reports only once it has the count, which this process still holds.
    EXPECT_FALSE(waiter.reportedWithin(300));
    EXPECT_TRUE(platform::releaseSemaphore(mine.handle));
    EXPECT_EQ(waiter.opened(), 'y');
    waiter.kill(SIGKILL);  // a holder that dies gives the count back too
    EXPECT_EQ(platform::waitForSemaphore(mine.handle), 0);
    platform::closeSemaphore(mine.handle);
}

TEST_F(LockFiles, LiveInTheRuntimeDirectory) {
    platform::SemaphoreOpening mine = platform::createOrOpenSemaphore(name);
    fs::path directory = sandbox.dir().path() / "run" / "zelto";
    EXPECT_TRUE(fs::exists(directory / (name + ".lock")));
    struct stat st;
    ASSERT_EQ(stat(directory.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    platform::closeSemaphore(mine.handle);
}

TEST_F(LockFiles, ADirectoryThatIsALinkOrAFileIsRefused) {
    fs::path target = sandbox.dir().path() / "elsewhere";
    fs::create_directory(target);
    fs::create_directory_symlink(target, sandbox.dir().path() / "link");
    testing_support::writeBytes(sandbox.dir().file("file"), "");
    EXPECT_FALSE(lock_files::usableDirectory(sandbox.dir().file("link")));
    EXPECT_FALSE(lock_files::usableDirectory(sandbox.dir().file("file")));
    EXPECT_FALSE(lock_files::usableDirectory(sandbox.dir().file("missing/below")));
    EXPECT_TRUE(lock_files::usableDirectory(sandbox.dir().file("fresh")));
    EXPECT_TRUE(lock_files::usableDirectory(sandbox.dir().file("fresh")));  // and again, once it exists
}

// Another user who may write into it could replace the files: refused as well.
TEST_F(LockFiles, AGroupOrWorldWritableDirectoryIsRefused) {
    for (fs::perms writable : {fs::perms::group_write, fs::perms::others_write}) {
        fs::path open = sandbox.dir().path() / "open";
        fs::create_directory(open);
        fs::permissions(open, fs::perms::owner_all | writable);
        EXPECT_FALSE(lock_files::usableDirectory(open.string()));
        fs::remove(open);
    }
}

// The home fallback, for when /tmp/zelto-<uid> is taken: the cache directory's.
TEST_F(LockFiles, HomeFallbackLiesInTheCacheDirectory) {
    {
        testing_support::ScopedEnv cache("XDG_CACHE_HOME", sandbox.dir().file("cache"));
        EXPECT_EQ(lock_files::homeFallback(), sandbox.dir().file("cache") + "/zelto/locks");
    }
    testing_support::ScopedEnv cache("XDG_CACHE_HOME", "relative");
    testing_support::ScopedEnv home("HOME", sandbox.dir().path().string());
    EXPECT_EQ(lock_files::homeFallback(), sandbox.dir().file(".cache") + "/zelto/locks");
    EXPECT_TRUE(lock_files::usableDirectory(lock_files::homeFallback()));
}

// The hand-over file lies beside the lock files, not in a shared temporary directory.
TEST_F(LockFiles, HandOverFileLiesInTheLockDirectory) {
    EXPECT_EQ(handOverFileName(1234), (sandbox.dir().path() / "run" / "zelto" / "zto_p1234.tmp").string());
}

TEST_F(LockFiles, AnotherUsersDirectoryIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to give a directory away";
    fs::path theirs = sandbox.dir().path() / "theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(lock_files::usableDirectory(theirs.string()));
}

TEST_F(LockFiles, RelativeOrUnusableRuntimeDirectoryFallsBackToTmp) {
    std::string fallback = "/tmp/zelto-" + std::to_string(geteuid());
    testing_support::setEnv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(lock_files::directory(), fallback);
    testing_support::setEnv("XDG_RUNTIME_DIR", sandbox.dir().file("no/such"));
    EXPECT_EQ(lock_files::directory(), fallback);
}

struct StemCase {
    std::string name;
    std::string stem;
};

class FileStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(FileStem, KeepsPlainCharactersAndEscapesTheRest) {
    EXPECT_EQ(lock_files::fileStem(GetParam().name), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(Table, FileStem,
                         ::testing::Values(StemCase{"_opt_apps_tool0", "_opt_apps_tool0"},
                                           StemCase{"_opt_my tool_notification", "_opt_my%20tool_notification"},
                                           StemCase{"a/b%c", "a%2fb%25c"}, StemCase{".x.y", "%2ex.y"},
                                           StemCase{"caf\xC3\xA9", "caf%c3%a9"}, StemCase{"", "%"}));

TEST(FileStemLength, LongNamesAreCutAndTellApartByAHash) {
    std::string a = lock_files::fileStem(std::string(300, 'x'));
    std::string b = lock_files::fileStem(std::string(300, 'x') + "y");
    EXPECT_LE(a.size(), 200u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 160), std::string(160, 'x'));
    EXPECT_NE(a.find('~'), std::string::npos);
    EXPECT_EQ(lock_files::fileStem(std::string(200, 'x')), std::string(200, 'x'));
}

}  // namespace
