/*
 * Drives searchJvmForFlavour through the search sequence it is given, a ';'-separated list of
 * entries that each start with a type letter (A, B, R, S, E, Y) followed by an argument. The
 * search first consults the location files pref_jre.cfg and inst_jre.cfg under the installation
 * directory, runs the full check on each entry, then makes a relaxed pass that retries A, R and B
 * directory entries and takes an existing executable without running it. It returns one of the
 * kSource values and leaves the chosen executable in javaExe. The fixture sandboxes the registry,
 * captures the log, clears the flavour variables and points PATH at an empty location, so that
 * only what a test sets up can be found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FakeRuntime.h"
#include "LogCapture.h"
#include "RegistrySandbox.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "jvm/JvmSearch.h"
#include "jvm/VersionProbe.h"
#include "paths/PathIn.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "state/RunState.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fakeJavaRuns;
using testing_support::javaName;
using testing_support::makeJavaHome;
using testing_support::setEnv;
using testing_support::unsetEnv;

// Every variable a test sets; SetUp and TearDown both unset them so values from the host or an
// earlier test cannot be found.
const char* const kVariables[] = {"ZELTO_JAVA_HOME", "TARVELKIN_JAVA_HOME", "MY_JAVA"};

// A scratch directory beside the test executable, for relative search entries.
class ExeSideDir {
public:
    // Placed in the executable's own directory so that a relative entry made of its name resolves
    // to it.
    ExeSideDir() : scratch_("zelto-test", exeDirectory()) {}
    const fs::path& path() const { return scratch_.path(); }
    // The directory as a search entry relative to the executable's directory.
    std::string relative(const std::string& sub) const { return scratch_.path().filename().string() + "/" + sub; }

private:
    testing_support::ScratchDir scratch_;
};

// The normalised path the search is expected to leave in javaExe for a home.
std::string javaOf(const fs::path& home) { return fullPath((home / "bin" / javaName()).string(), false); }

class JvmSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // Entry 10003 names the installation directory that holds .tarvelkin with the location
        // files; entry 126's "1.6" appears as the lower version bound in the logged checkJavaExe
        // calls.
        storeNarrowEntry(10003, install.string());
        storeNarrowEntry(126, "1.6");
        for (const char* name : kVariables) unsetEnv(name);
        platform::getEnvironmentVariable("PATH", savedPath);
        // A nonexistent directory as the whole PATH keeps a runtime installed on the machine from
        // answering an S entry.
        setEnv("PATH", (dir.path() / "nowhere").string());
    }
    void TearDown() override {
        setEnv("PATH", savedPath);
        for (const char* name : kVariables) unsetEnv(name);
    }
    // Stores the sequence in entry 128 before each search and clears javaExe first, so a result
    // left from an earlier search cannot pass for a new one.
    int search(const std::string& sequence, char flavour = '\0') {
        storeNarrowEntry(128, sequence);
        javaExe.clear();
        return searchJvmForFlavour(javaExe, flavour);
    }
    // Writes a location file exactly as given, without adding a line ending.
    void writeLocation(const char* file, const std::string& content) {
        fs::create_directories(install / ".tarvelkin");
        testing_support::writeBytes((install / ".tarvelkin" / file).string(), content);
    }

    // dir precedes log and install, which are built from its path.
    testing_support::TempDir dir;
    ExeSideDir beside;
    testing_support::RegistrySandbox sandbox;
    testing_support::LogCapture log{dir.path()};
    fs::path install = dir.path() / "install";
    std::string savedPath;
    std::string javaExe;
};

TEST_F(JvmSearch, ADirectoryFailingItsCheckIsAcceptedInTheRelaxedPass) {
    fs::path jre = beside.path() / "jre";
    // "1.5.0_22" is below the suite's 1.6 bound, so the full check fails and only the relaxed pass
    // can take this home.
    makeJavaHome(jre, "1.5.0_22");
    testing_support::installFakeUnpack200(jre / "bin");
    fs::create_directories(jre / "lib");
    for (const char* jar : {"rt.jar", "jsse.jar"})
        testing_support::writeBytes((jre / "lib" / (std::string(jar) + ".pack")).string(), jar);
    std::string entry = beside.relative("jre");

    ::testing::internal::CaptureStdout();
    // The packed jars are unpacked on the first full check of the entry, which prints the one
    // stdout line; Y then finds nothing, and the relaxed pass takes the directory.
    EXPECT_EQ(search("B" + entry + ";Y"), kSourceDirectory);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Preparing JRE ...\n");
    EXPECT_EQ(javaExe, javaOf(jre));

    // Index 0 is "Searching for a JVM", so the first test line is at 1 at least; the comparisons
    // below fix the order: test, unpack, registry, relaxed retry.
    int tested = log.indexOf("Testing location " + entry + " (type B)");
    int unpacked = log.indexOf("Unpacking JRE");
    int registry = log.indexOf("Testing location  (type Y)");
    int relaxed = log.indexOf("Testing relative location " + entry);
    ASSERT_GE(tested, 1);
    EXPECT_GT(unpacked, tested);
    EXPECT_GT(registry, unpacked);
    EXPECT_GT(relaxed, registry);
    EXPECT_EQ(log.lines().back(), javaExe + " exists");
    // One log line per packed jar: rt.jar and jsse.jar.
    EXPECT_EQ(testing_support::readLines(jre / "bin" / "unpack200.log").size(), 2u);
}

TEST_F(JvmSearch, TheRegistryAnswersWhenTheDirectoryFails) {
    makeJavaHome(beside.path() / "jre", "1.5.0_22");
    // The B entry's 1.5 home fails the full check, so the Y entry reaches the registry and the
    // relaxed pass is never started.
    std::string located = makeJavaHome(dir.path() / "located", "1.6.0_20");
    std::string name = fullPath(located, false);
    std::replace(name.begin(), name.end(), platform::kPathSeparator, '/');
    // A Y entry finds a runtime by a key under locatedjvms named after the path with '/'
    // separators; the key carries no values.
    testing_support::createRegistryKeyFor(platform::RegistryRoot::CurrentUser,
                                          "SOFTWARE\\quillmarsh\\zelto\\locatedjvms\\" + name);
    EXPECT_EQ(search("B" + beside.relative("jre") + ";Y"), kSourceRegistry);
    EXPECT_EQ(javaExe, fullPath(located, false));
    EXPECT_FALSE(log.contains("Testing relative location " + beside.relative("jre")));
}

#ifndef _WIN32
// Processes running the program at `path`.
int processesRunning(const fs::path& path) {
    // Counts /proc entries whose exe link resolves to the given program; unreadable entries are
    // skipped through the error code, and a missing /proc gives 0.
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe == fs::canonical(path)) ++count;
    }
    return count;
}
#endif

// A runtime that never answers "-version" is terminated once the wait is over
// (a minute in a launcher; here it ends as soon as the fake has begun to hang,
// while the answering runtime is waited for however slow the machine is) and the
// search goes on with the next entry, which is taken.
TEST_F(JvmSearch, AHangingRuntimeIsTerminatedAndTheSearchGoesOn) {
    fs::path hanging = dir.path() / "hanging";
    testing_support::installFakeJava(hanging / "bin");
    testing_support::setFakeJavaHanging(hanging / "bin");
    testing_support::endWaitsWhenFakeJavaHangs(hanging / "bin");
    fs::path answering = dir.path() / "answering";
    makeJavaHome(answering, "1.6.0_20");
    // Both entries are absolute paths with B, so the hanging one is tested first and the answering
    // one only after it has been terminated.
    int kind = search("B" + hanging.string() + ";B" + answering.string());

    EXPECT_EQ(kind, kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(answering));
    int terminated = log.indexOf("Terminating process");
    ASSERT_GE(terminated, 1);
    // The log shows the exit code 259 just before termination and "couldn't get version" just
    // after.
    EXPECT_EQ(log.lines()[terminated - 1], "Exit Code 259");
    EXPECT_EQ(log.lines()[terminated + 1], "couldn't get version");
    EXPECT_GT(log.indexOf("Testing location " + answering.string() + " (type B)"), terminated);
    EXPECT_EQ(fakeJavaRuns(hanging / "bin"), 1);
#ifndef _WIN32
    // Termination leaves no process still running the hanging program.
    EXPECT_EQ(processesRunning(javaOf(hanging)), 0);
#endif
}

// One empty-sequence case: which of the preferred file, installer file and flavour variable exist,
// and the expected source, home and final log line.
struct SourceCase {
    const char* name;
    bool preferred;
    bool installer;
    bool variable;
    int kind;
    const char* home;  // which home the result is in, or ""
    const char* lastLine;
};

class EmptySequence : public JvmSearch, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(EmptySequence, UsesTheLocationFilesAndTheFlavourVariable) {
    const SourceCase& c = GetParam();
    for (const char* home : {"pref", "inst", "env"}) makeJavaHome(dir.path() / home, "1.6.0_20");
    if (c.preferred) writeLocation("pref_jre.cfg", (dir.path() / "pref").string() + "\n");
    if (c.installer) writeLocation("inst_jre.cfg", (dir.path() / "inst").string());
    if (c.variable) setEnv("ZELTO_JAVA_HOME", (dir.path() / "env").string());
    // With flavour 'e' the variable consulted is ZELTO_JAVA_HOME.
    EXPECT_EQ(search("", 'e'), c.kind);
    if (c.kind != kSourceNone) {
        EXPECT_EQ(javaExe, javaOf(dir.path() / c.home));
    }
    EXPECT_EQ(log.lines().back(), c.lastLine);
}

// The preferred file wins over the installer file, which wins over the variable. Only the
// variable's result is reported as kSourceEnvironment; both files count as kSourceDirectory.
INSTANTIATE_TEST_SUITE_P(
    Table, EmptySequence,
    ::testing::Values(SourceCase{"Preferred", true, true, true, kSourceDirectory, "pref", "Using preferred location"},
                      SourceCase{"Installer", false, true, true, kSourceDirectory, "inst", "Using installer location"},
                      SourceCase{"Variable", false, false, true, kSourceEnvironment, "env", "checkJavaExe returning 1"},
                      SourceCase{"Nothing", false, false, false, kSourceNone, "", "Search sequence finished"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST_F(JvmSearch, ThePreferredLocationComesBeforeTheSequence) {
    makeJavaHome(dir.path() / "pref", "1.6.0_20");
    fs::path sequenced = dir.path() / "sequenced";
    makeJavaHome(sequenced, "1.6.0_45");
    writeLocation("pref_jre.cfg", (dir.path() / "pref").string());
    EXPECT_EQ(search("B" + sequenced.string()), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(dir.path() / "pref"));
    // The sequenced home is never run, which shows the preferred location is taken before the
    // sequence starts.
    EXPECT_EQ(fakeJavaRuns(sequenced / "bin"), 0);
    // Index 1 means the preferred location is reported right after "Searching for a JVM".
    EXPECT_EQ(log.indexOf("Has preferred location " + (dir.path() / "pref").string()), 1);
}

TEST_F(JvmSearch, OnlyRelativeAAndREntriesAreRetriedInTheRelaxedPass) {
    fs::path absolute = dir.path() / "jre6";
    makeJavaHome(absolute, "1.5.0_22");
    makeJavaHome(beside.path() / "jre", "1.5.0_22");
    // The absolute A home and the relative R home are both at 1.5, below the bound, so neither
    // passes the full check; only the R entry is retried.
    std::string sequence = "A" + absolute.string() + ";R" + beside.relative("jre");
    EXPECT_EQ(search(sequence), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(beside.path() / "jre"));
    EXPECT_FALSE(log.contains("Testing relative location " + absolute.string()));
    EXPECT_TRUE(log.contains("Testing relative location " + beside.relative("jre")));
}

TEST_F(JvmSearch, AnAbsoluteBEntryIsRetriedInTheRelaxedPass) {
    fs::path absolute = dir.path() / "jre6";
    makeJavaHome(absolute, "1.5.0_22");
    EXPECT_EQ(search("B" + absolute.string()), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(absolute));
    EXPECT_TRUE(log.contains("Testing relative location " + absolute.string()));
}

TEST_F(JvmSearch, TheRelaxedPassNeedsAnExistingExecutable) {
    fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    // Neither entry has a java to find, so the relaxed pass retries the R entry but finds no
    // executable, and the search ends with kSourceNone.
    EXPECT_EQ(search("B" + empty.string() + ";R" + beside.relative("missing")), kSourceNone);
    EXPECT_TRUE(log.contains("Testing relative location " + beside.relative("missing")));
    EXPECT_FALSE(log.contains(javaOf(empty) + " exists"));
    EXPECT_EQ(log.lines().back(), "Search sequence finished");
}

TEST_F(JvmSearch, UnknownLettersAreLoggedAndIgnored) {
    // Splitting gives "a", "Z", "", "9x" and ""; empty entries produce no log line, and "9x" shows
    // the first character is taken as the type and the rest as the argument.
    EXPECT_EQ(search("a;Z;;9x;"), kSourceNone);
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(lines, (std::vector<std::string>{"Searching for a JVM", "Testing location  (type a)",
                                               "Testing location  (type Z)", "Testing location x (type 9)",
                                               "Search sequence finished"}));
}

TEST_F(JvmSearch, APathEntryFindsJavaOnThePath) {
    fs::path home = dir.path() / "onpath";
    makeJavaHome(home, "1.6.0_20");
    // The S entry looks through each directory of PATH in order, past one that does not exist.
    setEnv("PATH", (dir.path() / "nowhere").string() + platform::kPathListSeparator + (home / "bin").string());
    EXPECT_EQ(search("S"), kSourcePath);
    EXPECT_EQ(javaExe, javaOf(home));
}

TEST_F(JvmSearch, AnEnvironmentEntryTakesForwardSlashes) {
    fs::path home = dir.path() / "jdk6";
    makeJavaHome(home, "1.6.0_20");
    std::string value = home.string();
    // On Windows this turns the value into '/'-separated form, which an E entry still accepts.
    std::replace(value.begin(), value.end(), '\\', '/');
    setEnv("MY_JAVA", value);
    EXPECT_EQ(search("EMY_JAVA"), kSourceEnvironment);
    EXPECT_EQ(javaExe, javaOf(home));
    EXPECT_TRUE(log.contains("Testing location MY_JAVA (type E)"));
}

// How people set a Java home: in double quotes (as in a script), with a
// trailing separator, with trailing blanks inside or outside the quotes, or all of it.
struct SpelledHomeCase {
    const char* name;
    const char* before;
    const char* after;
};

class SpelledHome : public JvmSearch, public ::testing::WithParamInterface<SpelledHomeCase> {};

// The home's name contains a blank so that quoting matters; the log shows the raw value followed
// by the cleaned directory.
TEST_P(SpelledHome, NamesTheDirectoryAndIsLoggedCleaned) {
    const SpelledHomeCase& c = GetParam();
    fs::path home = dir.path() / "jdk 17";
    makeJavaHome(home, "17.0.9");
    std::string value = c.before + home.string() + c.after;
    setEnv("MY_JAVA", value);
    EXPECT_EQ(search("EMY_JAVA"), kSourceEnvironment);
    EXPECT_EQ(javaExe, javaOf(home));
    EXPECT_TRUE(log.contains("Taking " + value + " as " + home.string()));
}

// Kept at namespace scope because the table stores c_str() pointers, which must stay valid after
// the table is built.
const std::string kSeparator(1, platform::kPathSeparator);
const std::string kQuotedEnd = kSeparator + "\" ";
const std::string kSeparatorAndBlankInQuotes = kSeparator + " \"";
INSTANTIATE_TEST_SUITE_P(Table, SpelledHome,
                         ::testing::Values(SpelledHomeCase{"Quoted", "\"", "\""},
                                           SpelledHomeCase{"TrailingSeparator", "", kSeparator.c_str()},
                                           SpelledHomeCase{"TrailingBlanks", "", "  \t"},
                                           SpelledHomeCase{"QuotedSeparatorAndBlanks", "\"", kQuotedEnd.c_str()},
                                           SpelledHomeCase{"OpeningQuoteOnly", "\"", ""},
                                           SpelledHomeCase{"BlankInsideTheQuotes", "\"", " \""},
                                           SpelledHomeCase{"SeparatorAndBlankInsideTheQuotes", "\"",
                                                           kSeparatorAndBlankInQuotes.c_str()}),
                         [](const ::testing::TestParamInfo<SpelledHomeCase>& info) { return info.param.name; });

TEST_F(JvmSearch, TheFlavourVariableIsCleanedToo) {
    fs::path home = dir.path() / "zelto";
    makeJavaHome(home, "17.0.9");
    // The flavour variable is called directly, without a sequence, and its quotes and trailing
    // separator are removed as for an E entry.
    setEnv("ZELTO_JAVA_HOME", "\"" + home.string() + kSeparator + "\"");
    EXPECT_EQ(searchJvmForFlavour(javaExe, 'e'), kSourceEnvironment);
    EXPECT_EQ(javaExe, javaOf(home));
}

TEST_F(JvmSearch, AValueOfQuotesAndBlanksNamesNoHome) {
    setEnv("MY_JAVA", "\"  \"  ");
    // Once quotes and blanks are removed nothing is left, so no check is made at all.
    EXPECT_EQ(search("EMY_JAVA"), kSourceNone);
    EXPECT_FALSE(log.contains("checkJavaExe"));
}

struct PreReleaseCase {
    const char* name;
    char letter;
    int kind;
};

class PreReleaseRuntime : public JvmSearch, public ::testing::WithParamInterface<PreReleaseCase> {};

TEST_P(PreReleaseRuntime, PassesOnlyAsADirectory) {
    fs::path home = dir.path() / "early";
    makeJavaHome(home, "1.7.0-ea");
    setEnv("PATH", (home / "bin").string());
    setEnv("MY_JAVA", home.string());
    // An E entry takes the variable name, an S entry no argument, and an A entry the home itself.
    std::string argument = GetParam().letter == 'E' ? "MY_JAVA" : GetParam().letter == 'S' ? "" : home.string();
    // An absolute A entry has no relaxed retry: only the full check can accept it.
    EXPECT_EQ(search(GetParam().letter + argument), GetParam().kind);
    // "beta vm not allowed" is logged exactly in the cases where nothing is found.
    EXPECT_EQ(log.contains("beta vm not allowed"), GetParam().kind == kSourceNone);
}

INSTANTIATE_TEST_SUITE_P(Table, PreReleaseRuntime,
                         ::testing::Values(PreReleaseCase{"Directory", 'A', kSourceDirectory},
                                           PreReleaseCase{"Variable", 'E', kSourceNone},
                                           PreReleaseCase{"Path", 'S', kSourceNone}),
                         [](const ::testing::TestParamInfo<PreReleaseCase>& info) { return info.param.name; });

TEST_F(JvmSearch, ALocationLineLosesItsCarriageReturnAndLineFeed) {
    fs::path home = dir.path() / "crlf";
    makeJavaHome(home, "1.6.0_20");
    // Only the first line of a location file is used, without its CR and LF; the lines after it
    // are ignored.
    writeLocation("inst_jre.cfg", home.string() + "\r\n\r\nsecond line\r\n");
    EXPECT_EQ(search(""), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(home));
    EXPECT_TRUE(log.contains("Has installer location " + home.string()));
}

TEST_F(JvmSearch, AnEmptyLocationLineNamesTheExecutablesDirectory) {
    writeLocation("pref_jre.cfg", "\r\n" + dir.path().string() + "\r\n");
    search("");
    // An empty first line is resolved like fullPath(""), and bin/java under that directory is what
    // gets checked.
    std::string expected = pathIn(fullPath("", false), "bin/" + javaName());
    EXPECT_TRUE(log.contains("Has preferred location "));
    // The logged arguments show 1.6 as the lower bound, an empty upper bound and pre-releases
    // allowed.
    EXPECT_TRUE(log.contains("checkJavaExe (" + expected + ", [out], 1.6, , 1)"));
}

TEST_F(JvmSearch, AnEmptyLocationFileIsNoLocation) {
    writeLocation("pref_jre.cfg", "");
    search("");
    EXPECT_FALSE(log.contains("Has preferred location "));
}

TEST_F(JvmSearch, ARelativeInstallationDirectoryIsBesideTheExecutable) {
    // A relative installation directory is resolved against the executable's directory, so the
    // location file is read from the scratch directory beside it.
    storeNarrowEntry(10003, beside.relative("app"));
    fs::path home = dir.path() / "home";
    makeJavaHome(home, "1.6.0_20");
    fs::create_directories(beside.path() / "app" / ".tarvelkin");
    testing_support::writeBytes((beside.path() / "app" / ".tarvelkin" / "pref_jre.cfg").string(), home.string());
    EXPECT_EQ(search(""), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(home));
}

TEST_F(JvmSearch, AWindowedApplicationFoundInTheRelaxedPassKeepsJava) {
    storeNarrowEntry(107, "1");
    fs::path home = beside.path() / "jre";
    makeJavaHome(home, "1.5.0_22");
    // The relaxed pass returns java even though javaw exists beside it and entry 107 is "1".
    testing_support::installFakeJava(home / "bin", "javaw" + std::string(platform::kExecutableSuffix));
    EXPECT_EQ(search("B" + beside.relative("jre")), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(home));
}

TEST_F(JvmSearch, AJdkRequirementStillAcceptsAPrivateRuntimeInTheRelaxedPass) {
    storeNarrowEntry(131, "1");
    fs::path home = beside.path() / "jdk";
    // The home holds a runtime only in jre, so with entry 131 "1" the full check fails; the
    // relaxed pass takes jre/bin/java, and the zero run count shows it was never executed.
    makeJavaHome(home / "jre", "1.6.0_20");
    EXPECT_EQ(search("B" + beside.relative("jdk")), kSourceDirectory);
    EXPECT_EQ(javaExe, javaOf(home / "jre"));
    EXPECT_EQ(fakeJavaRuns(home / "jre" / "bin"), 0);
}

struct FlavourCase {
    const char* name;
    char flavour;
    int kind;
    const char* home;
    const char* ignored;
};

class FlavourVariable : public JvmSearch, public ::testing::WithParamInterface<FlavourCase> {};

// Each flavour consults at most one variable; the other home is never run, and unknown flavours
// consult neither.
TEST_P(FlavourVariable, IsTheOnlyOneConsulted) {
    const FlavourCase& c = GetParam();
    makeJavaHome(dir.path() / "zelto", "1.6.0_20");
    makeJavaHome(dir.path() / "tarvelkin", "1.6.0_20");
    setEnv("ZELTO_JAVA_HOME", (dir.path() / "zelto").string());
    setEnv("TARVELKIN_JAVA_HOME", (dir.path() / "tarvelkin").string());
    EXPECT_EQ(search("", c.flavour), c.kind);
    if (c.kind != kSourceNone) {
        EXPECT_EQ(javaExe, javaOf(dir.path() / c.home));
    }
    EXPECT_EQ(fakeJavaRuns(dir.path() / c.ignored / "bin"), 0);
}

// '\0' and 'x' reach no variable, so the search ends with kSourceNone.
INSTANTIATE_TEST_SUITE_P(Table, FlavourVariable,
                         ::testing::Values(FlavourCase{"Standalone", 'e', kSourceEnvironment, "zelto", "tarvelkin"},
                                           FlavourCase{"Suite", 'i', kSourceEnvironment, "tarvelkin", "zelto"},
                                           FlavourCase{"NeitherZelto", '\0', kSourceNone, "", "zelto"},
                                           FlavourCase{"NeitherTarvelkin", 'x', kSourceNone, "", "tarvelkin"}),
                         [](const ::testing::TestParamInfo<FlavourCase>& info) { return info.param.name; });

}  // namespace
