/*
 * Drives unpackJre against a fake unpack200 tool in a temporary runtime home, checking the console
 * line, the tool's logged runs and the launcher's log. A run happens only when lib/rt.jar.pack is
 * present and lib/jsse.jar is not. It then unpacks the packs in kJars order, leaves no pack
 * behind, and logs a missing one without stopping.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeRuntime.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "payload/PrivateJre.h"
#include "report/Messages.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::writeBytes;

// The order the tool runs are expected in; plugin.jar is the one left without a pack in the first
// test.
const char* const kJars[] = {"lib/rt.jar",     "lib/charsets.jar",       "lib/plugin.jar",
                             "lib/deploy.jar", "lib/ext/localedata.jar", "lib/jsse.jar"};

class PrivateJre : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(home / "lib" / "ext"); }
    void TearDown() override {}
    // The jar's path as the launcher forms it: the home and the jar with the platform's separator.
    std::string jarPath(const std::string& jar) const { return (home / fs::path(jar).make_preferred()).string(); }
    void addPack(const std::string& jar) { writeBytes(jarPath(jar) + ".pack", "packed " + jar); }
    // Returns what unpackJre printed to standard output, so a test can tell whether the console
    // line appeared.
    std::string unpack() {
        ::testing::internal::CaptureStdout();
        unpackJre(home.string());
        return ::testing::internal::GetCapturedStdout();
    }
    // The fake tool logs one line per run here, read by the expectations as -r|pack|jar.
    std::vector<std::string> toolRuns() const { return testing_support::readLines(home / "bin" / "unpack200.log"); }

    testing_support::TempDir dir;
    testing_support::LogCapture log{dir.path()};
    fs::path home = dir.path() / "jre";
};

TEST_F(PrivateJre, UnpacksEveryPackedJarInOrderAndSkipsAMissingPack) {
    testing_support::installFakeUnpack200(home / "bin");
    for (const char* jar : kJars)
        if (std::string(jar) != "lib/plugin.jar") addPack(jar);

    EXPECT_EQ(unpack(), "Preparing JRE ...\n");

    std::vector<std::string> expectedRuns;
    for (const char* jar : kJars) {
        if (std::string(jar) == "lib/plugin.jar") continue;
        expectedRuns.push_back("-r|" + jarPath(jar) + ".pack|" + jarPath(jar));
        EXPECT_EQ(readBytes(jarPath(jar)), "packed " + std::string(jar));
        EXPECT_FALSE(fs::exists(jarPath(jar) + ".pack")) << jar;
    }
    EXPECT_EQ(toolRuns(), expectedRuns);
    EXPECT_FALSE(fs::exists(jarPath("lib/plugin.jar")));

    std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Unpacking JRE");
    EXPECT_EQ(lines.back(), "Unpacking JRE done");
    std::string plugin = jarPath("lib/plugin.jar");
    int pluginLine = log.indexOf("Unpacking " + plugin + ".pack to " + plugin);
    ASSERT_GE(pluginLine, 0);
    // A missing pack is logged right after its own Unpacking line, and the remaining jars still
    // run.
    EXPECT_EQ(lines[pluginLine + 1], "pack path doesn't exists");
    // Five packs were present, so the wait and done lines each come five times.
    EXPECT_EQ(log.count("waiting for unpack200 to finish"), 5);
    EXPECT_EQ(log.count("unpack done"), 5);
}

TEST_F(PrivateJre, AFinishedRuntimeIsLeftAlone) {
    testing_support::installFakeUnpack200(home / "bin");
    addPack("lib/rt.jar");
    addPack("lib/jsse.jar");
    EXPECT_EQ(unpack(), "Preparing JRE ...\n");
    ASSERT_TRUE(fs::exists(jarPath("lib/jsse.jar")));
    addPack("lib/rt.jar");  // a pack reappearing beside a finished runtime
    // jsse.jar now exists, so the second call prints nothing and runs the tool no more.
    EXPECT_EQ(unpack(), "");
    EXPECT_EQ(toolRuns().size(), 2u);
    EXPECT_EQ(log.count("Unpacking JRE"), 1);
}

TEST_F(PrivateJre, NothingHappensWithoutTheTrigger) {
    testing_support::installFakeUnpack200(home / "bin");
    addPack("lib/charsets.jar");  // no rt.jar.pack: an ordinary runtime
    EXPECT_EQ(unpack(), "");
    writeBytes(jarPath("lib/jsse.jar"), "jar");
    addPack("lib/rt.jar");  // rt.jar.pack beside jsse.jar: finished before
    EXPECT_EQ(unpack(), "");
    EXPECT_TRUE(toolRuns().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(fs::exists(jarPath("lib/rt.jar") + ".pack"));
}

TEST_F(PrivateJre, AHomeWithBlanksIsUnpacked) {
    home = dir.path() / "Program Files" / "My App" / "jre";
    fs::create_directories(home / "lib");
    testing_support::installFakeUnpack200(home / "bin");
    addPack("lib/rt.jar");
    EXPECT_EQ(unpack(), "Preparing JRE ...\n");
    // The path with blanks reaches the tool whole, once for the pack and once for the jar.
    EXPECT_EQ(toolRuns(), std::vector<std::string>{"-r|" + jarPath("lib/rt.jar") + ".pack|" + jarPath("lib/rt.jar")});
    EXPECT_EQ(readBytes(jarPath("lib/rt.jar")), "packed lib/rt.jar");
}

TEST_F(PrivateJre, AMissingToolEndsTheProcessWithMessage1009) {
    storeNarrowEntry(1009, "Error code: {0}");
    setQuietMode();
    addPack("lib/rt.jar");
    // Without the tool, the process exits with code 1, and stored message 1009 appears on standard
    // error with its {0} filled in.
    EXPECT_EXIT(unpackJre(home.string()), ::testing::ExitedWithCode(1), "^Error code: 20\n");
}

}  // namespace
