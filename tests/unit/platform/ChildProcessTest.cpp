/*
 * Tests the child-process helpers against a fake java installed in a temporary directory, and the
 * search for programs along PATH. Each ChildProcess test builds a command with versionCommand,
 * starts it with or without an error file, then waits and calls closeChild in that order. The
 * fake's output, exit code and hanging are set beforehand, and it appends each run's arguments to
 * a runs file that the tests read back. SearchPath saves PATH before each test and puts it back
 * afterwards, so tests may overwrite it freely.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeRuntime.h"
#include "TestFiles.h"
#include "paths/ProgramPath.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;

// Pairs one command-line text, the program as programForCommandLine shows it followed by "
// -version", with the same command as separate arguments {java, "-version"}.
platform::ChildCommand versionCommand(const std::string& java) {
    return {programForCommandLine(platform::commandLinePath(java)) + " -version", {java, "-version"}};
}

// The members are initialised in declaration order, so dir must come first: bin, java and
// errorFile are all built from it.
class ChildProcess : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // The blank in "with blank" makes the command-line text quote the program, so every test here
    // also passes through the quoting case.
    fs::path bin = dir.path() / "with blank" / "bin";
    std::string java = testing_support::installFakeJava(bin);
    std::string errorFile = dir.file("stderr.txt");
};

TEST_F(ChildProcess, WritesStandardErrorToTheFileAndReportsTheExitCode) {
    // The fake prints this line and exits with 3, so the test sees both the redirected standard
    // error and the exit code passed through unchanged.
    testing_support::setFakeJavaOutput(bin, "java version \"1.6.0_20\"", 3);
    platform::ChildProcess child;
    uint32_t error = 0;
    ASSERT_TRUE(platform::startWithErrorFile(versionCommand(java), errorFile, child, error)) << error;
    // With kWaitForever the call returns only once the child has ended, and its result is then the
    // child's exit code.
    EXPECT_EQ(platform::waitForChild(child, platform::kWaitForever), 3u);
    platform::closeChild(child);
    std::string captured = readBytes(errorFile);
    // rfind with position 0 matches only at the start, so this checks the file begins with the
    // line, whatever follows it.
    EXPECT_EQ(captured.rfind("java version \"1.6.0_20\"", 0), 0u) << captured;
    // A single line "-version" shows that exactly one run happened and that it got just the one
    // argument.
    EXPECT_EQ(testing_support::readLines(bin / "fake-java.runs"), std::vector<std::string>{"-version"});
}

TEST_F(ChildProcess, TruncatesTheErrorFile) {
    // After a 500-byte file of 'x' the child writes only "short"; if any 'x' were left, the file
    // would have been written over in place rather than emptied first.
    testing_support::writeBytes(errorFile, std::string(500, 'x'));
    testing_support::setFakeJavaOutput(bin, "short");
    platform::ChildProcess child;
    uint32_t error = 0;
    ASSERT_TRUE(platform::startWithErrorFile(versionCommand(java), errorFile, child, error));
    EXPECT_EQ(platform::waitForChild(child, platform::kWaitForever), 0u);
    platform::closeChild(child);
    EXPECT_EQ(readBytes(errorFile).find('x'), std::string::npos);
}

TEST_F(ChildProcess, StillRunningAfterTheLimitUntilTerminated) {
    testing_support::setFakeJavaHanging(bin);
    platform::ChildProcess child;
    uint32_t error = 0;
    ASSERT_TRUE(platform::startWithErrorFile(versionCommand(java), errorFile, child, error));
    // A 200 ms limit on a hanging child returns kStillRunning rather than an exit code.
    EXPECT_EQ(platform::waitForChild(child, 200), platform::kStillRunning);
    // The code given to terminateChild is the one the next wait reports.
    platform::terminateChild(child, 1);
    EXPECT_EQ(platform::waitForChild(child, platform::kWaitForever), 1u);
    platform::closeChild(child);
}

// Neither start call succeeds here, so nothing is waited for or closed.
TEST_F(ChildProcess, AMissingProgramDoesNotStart) {
    std::string missing = (bin / ("absent" + testing_support::javaName())).string();
    platform::ChildProcess child;
    uint32_t error = 0;
    EXPECT_FALSE(platform::startWithErrorFile(versionCommand(missing), errorFile, child, error));
    EXPECT_NE(error, 0u);
    EXPECT_FALSE(platform::startChild(versionCommand(missing), child, error));
}

TEST_F(ChildProcess, StartsWithoutRedirection) {
    // Exit code 4 with no output checks that the code comes back when standard error is not
    // redirected.
    testing_support::setFakeJavaOutput(bin, "", 4);
    platform::ChildProcess child;
    uint32_t error = 0;
    ASSERT_TRUE(platform::startChild(versionCommand(java), child, error));
    EXPECT_EQ(platform::waitForChild(child, platform::kWaitForever), 4u);
    platform::closeChild(child);
    EXPECT_EQ(testing_support::fakeJavaRuns(bin), 1);
}

struct QuoteCase {
    const char* path;
    const char* shown;
};

class ProgramOnCommandLine : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ProgramOnCommandLine, IsQuotedOnlyWithABlank) {
    EXPECT_EQ(programForCommandLine(GetParam().path), GetParam().shown);
}

// A path with no blank, like the short form here, stays bare; a space or a tab brings quotes
// around the whole path; an empty path stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramOnCommandLine,
    ::testing::Values(QuoteCase{"c:\\progra~1\\java\\jre6\\bin\\java.exe", "c:\\progra~1\\java\\jre6\\bin\\java.exe"},
                      QuoteCase{"c:\\program files\\java\\bin\\java.exe", "\"c:\\program files\\java\\bin\\java.exe\""},
                      QuoteCase{"/opt/my java/bin/java", "\"/opt/my java/bin/java\""},
                      QuoteCase{"/opt/tab\there/java", "\"/opt/tab\there/java\""}, QuoteCase{"", ""}));

// Restores PATH when the test ends.
class SearchPath : public ::testing::Test {
protected:
    void SetUp() override { platform::getEnvironmentVariable("PATH", savedPath); }
    void TearDown() override { testing_support::setEnv("PATH", savedPath); }
    std::string savedPath;
    testing_support::TempDir dir;
};

TEST_F(SearchPath, FindsTheFirstDirectoryThatHoldsTheProgram) {
    std::string first = testing_support::installFakeJava(dir.path() / "first");
    testing_support::installFakeJava(dir.path() / "second");
    // With "empty" first, the search must pass over a directory without the program and stop at
    // "first", even though "second" holds one as well.
    std::string list = (dir.path() / "empty").string() + platform::kPathListSeparator +
                       (dir.path() / "first").string() + platform::kPathListSeparator +
                       (dir.path() / "second").string();
    testing_support::setEnv("PATH", list);
    std::string found;
    ASSERT_TRUE(platform::findOnSearchPath(testing_support::javaName(), found));
    // fs::equivalent compares the files themselves, so separators or case in the text of the path
    // do not matter.
    EXPECT_TRUE(fs::equivalent(found, first)) << found;
}

#ifndef _WIN32
TEST_F(SearchPath, GivesTheFileBehindASymbolicLink) {
    std::string real = testing_support::installFakeJava(dir.path() / "jdk" / "bin");
    fs::create_directories(dir.path() / "links");
    fs::create_symlink(real, dir.path() / "links" / "java");
    testing_support::setEnv("PATH", (dir.path() / "links").string());
    std::string found;
    ASSERT_TRUE(platform::findOnSearchPath("java", found));
    // The result is the canonical path of the target, not the path of the link in "links".
    EXPECT_EQ(found, fs::canonical(real).string());
}
#endif

// A program planted in the current directory, or below it, is never found through
// an empty or relative entry of PATH.
TEST_F(SearchPath, NeverLooksInTheCurrentDirectory) {
    testing_support::installFakeJava(dir.path());
    testing_support::installFakeJava(dir.path() / "bin");
    fs::path saved = fs::current_path();
    fs::current_path(dir.path());
    const std::string sep(1, platform::kPathListSeparator);
    std::string found;
    // The four lists cover an empty entry, ".", a relative "bin", "./bin", and an entry made only
    // of a quote character; each of them would reach a copy planted in the current directory or in
    // bin below it.
    for (const std::string& list : {sep, "." + sep + "bin", "bin" + sep, sep + "./bin" + sep + "\"" + sep}) {
        testing_support::setEnv("PATH", list);
        EXPECT_FALSE(platform::findOnSearchPath(testing_support::javaName(), found)) << list << ": " << found;
    }
    // EXPECT does not end the test, so the loop always gets here and the working directory is
    // restored.
    fs::current_path(saved);
}

TEST_F(SearchPath, FailsWhenNoDirectoryHoldsIt) {
    testing_support::setEnv("PATH", (dir.path() / "empty").string());
    std::string found;
    // The suffix makes the name take this platform's executable form, so the only reason for
    // failure is that no directory holds it.
    EXPECT_FALSE(platform::findOnSearchPath("zelto-no-such-program" + std::string(platform::kExecutableSuffix), found));
}

}  // namespace
