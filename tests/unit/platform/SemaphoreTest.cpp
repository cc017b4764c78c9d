// Named semaphores within one process; LockFilesTest has them across processes.
#include <gtest/gtest.h>

#include "SemaphoreSandbox.h"
#include "platform/PlatformSemaphore.h"

namespace {

using platform::SemaphoreOpening;

// Semaphore names come from sandbox.name, used by every test below.
class Semaphore : public ::testing::Test {
protected:
    testing_support::SemaphoreSandbox sandbox;
};

// A call that creates the name reports existed false with code 0, and one that opens it reports
// kSemaphoreExisted. The name lasts while any handle is open: after the first handle closes, the
// second still holds it, and only once all are closed does the next call create it anew.
TEST_F(Semaphore, TheFirstCreatesAndLaterOnesOpenWhileAHandleIsOpen) {
    std::string name = sandbox.name("tool.exe0");
    SemaphoreOpening first = platform::createOrOpenSemaphore(name);
    // The code is printed if creation fails.
    ASSERT_NE(first.handle, platform::kNoSemaphore) << first.code;
    EXPECT_FALSE(first.existed);
    EXPECT_EQ(first.code, 0u);
    SemaphoreOpening second = platform::createOrOpenSemaphore(name);
    ASSERT_NE(second.handle, platform::kNoSemaphore);
    EXPECT_TRUE(second.existed);
    EXPECT_EQ(second.code, platform::kSemaphoreExisted);
    SemaphoreOpening other = platform::createOrOpenSemaphore(sandbox.name("tool.exe1"));
    EXPECT_FALSE(other.existed);
    platform::closeSemaphore(other.handle);

    platform::closeSemaphore(first.handle);
    SemaphoreOpening third = platform::createOrOpenSemaphore(name);
    EXPECT_TRUE(third.existed);  // the second handle still holds the name
    platform::closeSemaphore(second.handle);
    platform::closeSemaphore(third.handle);
    SemaphoreOpening again = platform::createOrOpenSemaphore(name);
    EXPECT_FALSE(again.existed);  // the last handle went, and the name with it
    platform::closeSemaphore(again.handle);
}

// Names that differ only by a space against %20, a leading dot or one extra trailing character
// must each get their own semaphore: the first pass creates all five, and while those handles are
// held the second pass finds every one existing.
TEST_F(Semaphore, NamesWithAnyCharactersAreKeptApart) {
    std::vector<std::string> names = {sandbox.name("c:_apps_my tool.exe"), sandbox.name("c:_apps_my%20tool.exe"),
                                      sandbox.name(".hidden"), sandbox.name("c:_apps_tool.exe0"),
                                      sandbox.name("c:_apps_tool.exe00")};
    std::vector<platform::SemaphoreHandle> held;
    for (const std::string& name : names) {
        SemaphoreOpening opening = platform::createOrOpenSemaphore(name);
        EXPECT_FALSE(opening.existed) << name;
        held.push_back(opening.handle);
    }
    for (const std::string& name : names) {
        SemaphoreOpening opening = platform::createOrOpenSemaphore(name);
        EXPECT_TRUE(opening.existed) << name;
        platform::closeSemaphore(opening.handle);
    }
    for (platform::SemaphoreHandle handle : held) platform::closeSemaphore(handle);
}

// The semaphore starts at its maximum count of one: a release fails, a wait takes the count and
// returns 0, a release gives it back, and the cycle repeats.
TEST_F(Semaphore, CountOfOneIsTakenAndGivenBack) {
    SemaphoreOpening opening = platform::createOrOpenSemaphore(sandbox.name("tool.exe_notification"));
    ASSERT_NE(opening.handle, platform::kNoSemaphore);
    EXPECT_FALSE(platform::releaseSemaphore(opening.handle));  // already at its maximum
    EXPECT_EQ(platform::waitForSemaphore(opening.handle), 0);
    EXPECT_TRUE(platform::releaseSemaphore(opening.handle));
    EXPECT_EQ(platform::waitForSemaphore(opening.handle), 0);
    EXPECT_TRUE(platform::releaseSemaphore(opening.handle));
    platform::closeSemaphore(opening.handle);
}

// With kNoSemaphore the wait reports non-zero, the release fails and the close returns normally.
TEST_F(Semaphore, NoHandleFailsQuietly) {
    EXPECT_NE(platform::waitForSemaphore(platform::kNoSemaphore), 0);
    EXPECT_FALSE(platform::releaseSemaphore(platform::kNoSemaphore));
    platform::closeSemaphore(platform::kNoSemaphore);
}

}  // namespace
