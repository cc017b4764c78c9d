/*
 * Checks how semaphore names are derived from an executable path. The path is normalised and its
 * separators become underscores, with lower-casing only on Windows. The tests also check the
 * numbered names and the notification name built on the plain name.
 */
#include <gtest/gtest.h>

#include "instance/SemaphoreNames.h"
#include "platform/Platform.h"

namespace {

#ifdef _WIN32
TEST(SemaphoreNames, AreTheLowerCasedPathWithUnderscoresForBackslashes) {
    EXPECT_EQ(plainSemaphoreName("c:\\apps\\tool.exe"), "c:_apps_tool.exe");
    EXPECT_EQ(plainSemaphoreName("C:\\Apps\\My Tool.EXE"), "c:_apps_my tool.exe");
    EXPECT_EQ(instancePathKey("C:\\Apps\\Tool.EXE"), "c:\\apps\\tool.exe");
}

TEST(SemaphoreNames, PathsDifferingInCaseOrInBackslashVersusUnderscoreShareOne) {
    EXPECT_EQ(plainSemaphoreName("C:\\APPS\\TOOL.EXE"), plainSemaphoreName("c:\\apps\\tool.exe"));
    // Because each backslash becomes an underscore, these two different paths map to the same
    // name.
    EXPECT_EQ(plainSemaphoreName("c:\\a\\b.exe"), plainSemaphoreName("c:\\a_b.exe"));
    // The "." and ".." segments are resolved before the name is built.
    EXPECT_EQ(plainSemaphoreName("c:\\apps\\.\\x\\..\\tool.exe"), "c:_apps_tool.exe");
}
#else
TEST(SemaphoreNames, AreThePathWithUnderscoresForSlashes) {
    EXPECT_EQ(plainSemaphoreName("/opt/apps/tool"), "_opt_apps_tool");
    // The doubled slash and the dot segments are resolved away, and the letter case is kept.
    EXPECT_EQ(plainSemaphoreName("/opt//apps/./x/../My Tool"), "_opt_apps_My Tool");
    // File names differ in case here, so the names do too.
    EXPECT_NE(plainSemaphoreName("/opt/Tool"), plainSemaphoreName("/opt/tool"));
    // On POSIX the path key is the path unchanged, with its case kept.
    EXPECT_EQ(instancePathKey("/opt/Tool"), "/opt/Tool");
}
#endif

TEST(SemaphoreNames, NumbersAndTheNotificationNameFollowThePlainName) {
    // The number is appended in decimal with no separator, for example 100000.
    EXPECT_EQ(numberedSemaphoreName("c:_apps_tool.exe", 0), "c:_apps_tool.exe0");
    EXPECT_EQ(numberedSemaphoreName("c:_apps_tool.exe", 100000), "c:_apps_tool.exe100000");
    EXPECT_EQ(notificationSemaphoreName("c:_apps_tool.exe"), "c:_apps_tool.exe_notification");
}

}  // namespace
