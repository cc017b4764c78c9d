/*
 * Checks the debug log, switched on when ZELTO_LOG or TARVELKIN_LOG is exactly "yes" at the first
 * log call of the process. The file lies in the directory from TMP or TMPDIR, starts with a header
 * and a blank line, then holds one line per call. The fixture clears both switches around each
 * test and points both temp variables at a scratch directory, and FreshRunState lets one test act
 * like a second start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FreshRunState.h"
#include "TestFiles.h"
#include "report/Log.h"

namespace {

using testing_support::setEnv;
using testing_support::unsetEnv;

#ifdef _WIN32
// Every expected line ends with this, CRLF on Windows and LF elsewhere.
const std::string kNewline = "\r\n";
#else
const std::string kNewline = "\n";
#endif

class Log : public ::testing::Test {
protected:
    // A switch left in the environment of the test run would turn logging on for every test;
    // clearing it again afterwards keeps one test's setting from reaching the next.
    void SetUp() override {
        unsetEnv("ZELTO_LOG");
        unsetEnv("TARVELKIN_LOG");
    }
    void TearDown() override {
        unsetEnv("ZELTO_LOG");
        unsetEnv("TARVELKIN_LOG");
    }
    testing_support::TempDir dir;
    testing_support::ScopedEnv tmp{"TMP", dir.path().string()};
    testing_support::ScopedEnv tmpdir{"TMPDIR", dir.path().string()};
};

// The header starts with "Started executable ", names the test binary and has " at ", then ends at
// the first blank line; skipping both newlines leaves the calls in order, with logError adding
// "ERROR: ".
TEST_F(Log, WritesHeaderThenOneLinePerCallInTheTempDirectory) {
    setEnv("ZELTO_LOG", "yes");
    logDebug("number of sections: %d", 5);
    logError("Could not open %s", "x.exe");
    logDebug("%s", "last");
    std::filesystem::path path = logPath();
    EXPECT_EQ(path.parent_path(), dir.path());
    EXPECT_EQ(path.filename().string().rfind("tvk_nlog_", 0), 0u) << path;

    std::string content = testing_support::readBytes(path.string());
    ASSERT_EQ(content.rfind("Started executable ", 0), 0u) << content;
    size_t headerEnd = content.find(kNewline + kNewline);
    ASSERT_NE(headerEnd, std::string::npos) << content;
    std::string header = content.substr(0, headerEnd);
    EXPECT_NE(header.find("unit_tests"), std::string::npos) << header;
    EXPECT_NE(header.find(" at "), std::string::npos) << header;
    EXPECT_EQ(content.substr(headerEnd + 2 * kNewline.size()),
              "number of sections: 5" + kNewline + "ERROR: Could not open x.exe" + kNewline + "last" + kNewline);
}

struct EnvCase {
    // A null pointer leaves that variable unset.
    const char* zelto;  // nullptr: not set
    const char* tarvelkin;
    bool enabled;
};

class LogSwitch : public Log, public ::testing::WithParamInterface<EnvCase> {};

// Only lowercase "yes", with no spaces, enables the log, from either variable: ZELTO_LOG set to
// "no" does not stop TARVELKIN_LOG set to "yes".
TEST_P(LogSwitch, OnlyTheExactValueYesEnablesIt) {
    if (GetParam().zelto) setEnv("ZELTO_LOG", GetParam().zelto);
    if (GetParam().tarvelkin) setEnv("TARVELKIN_LOG", GetParam().tarvelkin);
    logDebug("probe");
    EXPECT_EQ(!logPath().empty(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Table, LogSwitch,
                         ::testing::Values(EnvCase{"yes", nullptr, true}, EnvCase{"YES", nullptr, false},
                                           EnvCase{"Yes", nullptr, false}, EnvCase{"yes ", nullptr, false},
                                           EnvCase{"no", "yes", true}, EnvCase{nullptr, "yes", true},
                                           EnvCase{nullptr, nullptr, false}, EnvCase{"1", "true", false}));

// The first call found no switch, so setting one later changes nothing.
TEST_F(Log, FirstCallDecidesForTheWholeProcess) {
    logDebug("off");
    setEnv("ZELTO_LOG", "yes");
    logDebug("still off");
    EXPECT_TRUE(logPath().empty());
}

TEST_F(Log, PathIsUnknownUntilTheFirstCall) {
    setEnv("ZELTO_LOG", "yes");
    EXPECT_TRUE(logPath().empty());
    logDebug("now");
    EXPECT_FALSE(logPath().empty());
}

// After a simulated new start the log goes to a new file, and the earlier file is kept.
TEST_F(Log, EveryStartGetsAFreshFile) {
    setEnv("ZELTO_LOG", "yes");
    logDebug("one");
    std::string first = logPath();
    testing_support::FreshRunState nextStart;
    logDebug("two");
    EXPECT_NE(logPath(), first);
    EXPECT_TRUE(std::filesystem::exists(first));
}

// A 100000-character line must appear in full, followed by its newline.
TEST_F(Log, LongLinesAreWrittenWhole) {
    setEnv("ZELTO_LOG", "yes");
    std::string longText(100000, 'x');
    logDebug("%s", longText.c_str());
    std::string content = testing_support::readBytes(logPath());
    EXPECT_NE(content.find(longText + kNewline), std::string::npos);
}

}  // namespace
