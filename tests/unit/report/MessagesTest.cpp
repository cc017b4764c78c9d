/*
 * Covers the user-facing messages: formatConfigText puts a detail into the first {0} of a stored
 * text, and in quiet mode messages go to standard error as single lines. Once the log has a path,
 * messages also give that path. failWithMessage ends the process with code 1, and exitWithCode
 * ends it with its own code and prints nothing.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

struct DetailCase {
    const char* text;
    const char* detail;
    const char* shown;
};

class ConfigText : public ::testing::TestWithParam<DetailCase> {};

// Only the first "{0}" is replaced; a null detail keeps the text as it is, an empty one removes
// the placeholder, and an unclosed "{0" is not a placeholder.
TEST_P(ConfigText, DetailReplacesTheFirstPlaceholderOnly) {
    EXPECT_EQ(formatConfigText(GetParam().text, GetParam().detail), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigText,
                         ::testing::Values(DetailCase{"Error {0}.", "16", "Error 16."},
                                           DetailCase{"{0} and {0}", "7", "7 and {0}"},
                                           DetailCase{"no placeholder", "16", "no placeholder"},
                                           DetailCase{"keeps {0}", nullptr, "keeps {0}"}, DetailCase{"", "16", ""},
                                           DetailCase{"{0}", "", ""}, DetailCase{"{0", "x", "{0"}));

class QuietMessages : public ::testing::Test {
protected:
    // Logging stays off, so no log path is added to what these tests capture.
    void SetUp() override {
        testing_support::unsetEnv("ZELTO_LOG");
        testing_support::unsetEnv("TARVELKIN_LOG");
    }
    void TearDown() override {}
};

// The text stored under 1009 is shown with its {0} filled in, followed by one newline.
TEST_F(QuietMessages, GoToStandardErrorAsOneLine) {
    storeNarrowEntry(1009, "Error code: {0}");
    setQuietMode();
    ::testing::internal::CaptureStderr();
    showConfigMessage(1009, "21");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error code: 21\n");
}

// The message before the first log call gets no path; the one after it is followed by a blank line
// and "Log: " with the file's path. The switch is cleared before the asserts, so a failure cannot
// leave it on for later tests.
TEST_F(QuietMessages, CarryTheLogPathOnceTheLogIsOn) {
    testing_support::TempDir dir;
    testing_support::ScopedEnv tmp("TMP", dir.path().string());
    testing_support::ScopedEnv tmpdir("TMPDIR", dir.path().string());
    testing_support::setEnv("ZELTO_LOG", "yes");
    setQuietMode();
    ::testing::internal::CaptureStderr();
    showMessage("before the log");
    logDebug("first line");
    showMessage("after the log");
    std::string shown = ::testing::internal::GetCapturedStderr();
    testing_support::unsetEnv("ZELTO_LOG");
    ASSERT_FALSE(logPath().empty());
    EXPECT_EQ(shown, "before the log\nafter the log\n\nLog: " + logPath() + "\n");
}

TEST_F(QuietMessages, FailWithMessageEndsWithExitCodeOne) {
    storeNarrowEntry(1005, "VM {0} failed");
    setQuietMode();
    // With a null detail the {0} stays in the text, so the expected pattern escapes its braces.
    EXPECT_EXIT(failWithMessage(1005, nullptr), ::testing::ExitedWithCode(1), "^VM \\{0\\} failed\n$");
}

TEST_F(QuietMessages, AbsentMessageIsEmptyButStillEnds) {
    setQuietMode();
    // No text is stored under 1016, so only an empty line is printed, and the process still exits
    // with code 1.
    EXPECT_EXIT(failWithMessage(1016, "64"), ::testing::ExitedWithCode(1), "^\n$");
}

// Exits with the code it is given and writes nothing.
TEST_F(QuietMessages, ExitWithCodeShowsNothing) { EXPECT_EXIT(exitWithCode(83), ::testing::ExitedWithCode(83), "^$"); }

}  // namespace
