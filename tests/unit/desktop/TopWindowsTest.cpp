// Window utilities where a process has no windows (the Windows suites with a
// display have DesktopWindowsTest for real windows).
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "desktop/OwnConsoleWindow.h"
#include "desktop/TopWindows.h"
#include "platform/Platform.h"

namespace {

TEST(TopWindows, RaisingAProcessWithoutWindowsWritesNothing) {
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir.path()};
    bringWindowsToFront(0, true);
    bringWindowsToFront(0, false);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST(TopWindows, AProcessWithoutWindowsHasNoneToCount) { EXPECT_EQ(countVisibleWindows(0), 0); }

#ifndef _WIN32
TEST(TopWindows, ATerminalHasNoWindowOfItsOwn) {
    EXPECT_EQ(countVisibleWindows(platform::currentProcessId()), 0);
    EXPECT_EQ(ownConsoleWindow(), nullptr);
}
#endif

}  // namespace
