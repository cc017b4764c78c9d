/*
 * Exercises the liveness probe for a main instance that holds a named semaphore, and the wait that
 * watches a hand-over file while that instance lives. Each test plays the main instance by opening
 * the name with createOrOpenSemaphore and ends it by closing the handle. The tests count the log
 * line that reports the semaphore as released to see when the probe ran and found the instance
 * gone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LogCapture.h"
#include "SemaphoreSandbox.h"
#include "TestFiles.h"
#include "instance/RunningInstance.h"
#include "platform/Platform.h"
#include "platform/PlatformSemaphore.h"

namespace {

class RunningInstance : public ::testing::Test {
protected:
    testing_support::SemaphoreSandbox sandbox;
    // Members are built in the order they are declared, so the sandbox and its directory exist
    // before log uses them.
    testing_support::LogCapture log{sandbox.dir().path()};
    std::string name = sandbox.name("c:_apps_tool.exe");
    std::string file = sandbox.dir().file("zto_p42.tmp");
};

TEST_F(RunningInstance, IsAliveWhileItHoldsTheName) {
    platform::SemaphoreOpening held = platform::createOrOpenSemaphore(name);
    EXPECT_TRUE(mainInstanceAlive(name));
    // A second probe still finds the instance, so probing does not disturb a name that is held.
    EXPECT_TRUE(mainInstanceAlive(name));
    EXPECT_EQ(log.count("main process already released semaphore."), 0);
    platform::closeSemaphore(held.handle);
}

TEST_F(RunningInstance, IsGoneWhenNobodyHoldsTheNameAndTheNameStaysFree) {
    EXPECT_FALSE(mainInstanceAlive(name));
    EXPECT_TRUE(log.contains("main process already released semaphore."));
    platform::SemaphoreOpening after = platform::createOrOpenSemaphore(name);
    // existed is false, so the failed probe closed whatever it opened under the name.
    EXPECT_FALSE(after.existed);  // the probe did not keep the name taken
    platform::closeSemaphore(after.handle);
}

TEST_F(RunningInstance, AnAbsentFileEndsTheWaitAtOnceWithoutLookingForTheInstance) {
    // With no file present, the wait returns at once and never probes the semaphore, so the log
    // stays empty.
    EXPECT_EQ(waitWhileFileExists(file, name), FileWait::FileGone);
    EXPECT_EQ(log.count("main process already released semaphore."), 0);
}

TEST_F(RunningInstance, AFileTakenWhileTheInstanceLivesEndsTheWaitWithTheInstanceThere) {
    platform::SemaphoreOpening held = platform::createOrOpenSemaphore(name);
    testing_support::writeBytes(file, "x");
    // The helper thread removes the file after 300 ms, while the name is still held. It is joined
    // before the handle is closed.
    std::thread taker([this] {
        platform::sleepMilliseconds(300);
        std::remove(file.c_str());
    });
    EXPECT_EQ(waitWhileFileExists(file, name), FileWait::FileGone);
    taker.join();
    EXPECT_EQ(log.count("main process already released semaphore."), 0);
    platform::closeSemaphore(held.handle);
}

TEST_F(RunningInstance, WaitEndsWhenTheInstanceGoes) {
    platform::SemaphoreOpening held = platform::createOrOpenSemaphore(name);
    testing_support::writeBytes(file, "x");
    // held is captured by reference, and the thread is joined before held leaves scope. Closing
    // the handle after 300 ms ends the instance while the file still exists.
    std::thread ender([&held] {
        platform::sleepMilliseconds(300);
        platform::closeSemaphore(held.handle);
    });
    EXPECT_EQ(waitWhileFileExists(file, name), FileWait::InstanceEnded);
    ender.join();
    EXPECT_EQ(log.count("main process already released semaphore."), 1);
    EXPECT_EQ(testing_support::readBytes(file), "x");  // the waiting leaves the file alone
}

// A file nobody takes while the instance lives: the wait ends after its last round and says so.
TEST_F(RunningInstance, AFileNobodyTakesEndsTheWaitAsTimedOut) {
    platform::SemaphoreOpening held = platform::createOrOpenSemaphore(name);
    testing_support::writeBytes(file, "x");
    // Nothing removes the file, so this test runs for the whole wait, until its last round.
    EXPECT_EQ(waitWhileFileExists(file, name), FileWait::TimedOut);
    EXPECT_EQ(testing_support::readBytes(file), "x");
    platform::closeSemaphore(held.handle);
}

}  // namespace
