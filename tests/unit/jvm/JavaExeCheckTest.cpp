/*
 * Exercises checkJavaExe and javaExeForHome against a fake runtime installed in a temporary
 * directory, with the registry sandboxed and the log captured line by line. checkJavaExe
 * normalises the path it is given, runs the executable once to read the quoted version from its
 * first non-banner output line, and caches the version with the file's last write time under
 * kJvmsKey plus the path. Later checks take the cached version while the stored stamp matches the
 * file's current time byte for byte, and run the executable again otherwise. Parameter tables
 * cover the output formats, stale stamps, failures that must not be cached, and the layouts of
 * runtime and JDK homes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "FakeRuntime.h"
#include "LogCapture.h"
#include "RegistrySandbox.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "jvm/JavaExeCheck.h"
#include "jvm/VersionCache.h"
#include "jvm/VersionProbe.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "state/RunState.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryRoot;
using testing_support::fakeJavaRuns;
using testing_support::setFakeJavaOutput;

// Registry key under the current user's root that holds one subkey per checked executable;
// cacheKeyOf appends the normalised path to it.
const char kJvmsKey[] = "SOFTWARE\\quillmarsh\\zelto\\jvms\\";

// The cache key of an executable, spelled out: its path with '/' for the separator.
std::string cacheKeyOf(const std::string& javaExe) {
    std::string name = javaExe;
    // On Windows a backslash would split the path into nested subkeys, so every separator becomes
    // '/' and the path stays one key name; where the separator is already '/', nothing changes.
    std::replace(name.begin(), name.end(), platform::kPathSeparator, '/');
    return kJvmsKey + name;
}

// Returns 0 and records a test failure when the file is missing; otherwise fileExists fills in the
// time in the form the cache stores.
uint64_t lastWriteTimeOf(const std::string& path) {
    uint64_t time = 0;
    EXPECT_TRUE(fileExists(path, &time)) << path;
    return time;
}

// Each test gets a fresh temporary directory, registry sandbox and log capture; the fake runtime
// lives in jre6/bin under that directory.
class JavaExeCheck : public ::testing::Test {
protected:
    void TearDown() override {}

    // Installs the fake java in bin, sets the output and exit code its next runs produce, and
    // returns the path normalised as checkJavaExe would leave it, so that it equals the rewritten
    // argument and matches the cache key.
    std::string installJava(const std::string& firstLine, int exitCode = 0) {
        std::string java = testing_support::installFakeJava(bin);
        setFakeJavaOutput(bin, firstLine, exitCode);
        return fullPath(java, false);
    }
    // Looks for any entry in the temporary directory whose name begins with "zto", the prefix of
    // the files the check writes while it captures the child's output; one left behind means a
    // capture file was not removed.
    bool captureFilesLeft() const {
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("zto", 0) == 0) return true;
        }
        return false;
    }
    // Gives "<absent>" when the value or key does not exist, so a test can tell a missing value
    // from an empty one; platform::registryText turns the raw data into text.
    std::string cachedText(const std::string& javaExe, const char* value) const {
        std::string data;
        if (!testing_support::readRegistryData(RegistryRoot::CurrentUser, cacheKeyOf(javaExe), value, data))
            return "<absent>";
        return platform::registryText(data);
    }
    // Returns the stored bytes unconverted, which lets tests compare binary stamps and see whether
    // text was stored with a terminating NUL.
    std::string cachedBytes(const std::string& javaExe, const char* value) const {
        std::string data;
        if (!testing_support::readRegistryData(RegistryRoot::CurrentUser, cacheKeyOf(javaExe), value, data))
            return "<absent>";
        return data;
    }

    // Declaration order matters: log, home and bin are built from dir.path(), so dir must be
    // declared, and so constructed, before them.
    testing_support::TempDir dir;
    testing_support::RegistrySandbox sandbox;
    testing_support::LogCapture log{dir.path()};
    fs::path home = dir.path() / "jre6";
    fs::path bin = home / "bin";
};

TEST_F(JavaExeCheck, AMissingFileIsRejectedWithoutTouchingTheVersion) {
    std::string given = (bin / testing_support::javaName()).string();
    std::string javaExe = given;
    std::string version = "untouched";
    // No executable was installed, so the check fails on existence before anything is run or
    // cached.
    EXPECT_FALSE(checkJavaExe(javaExe, version, "1.5", "1.6", true));
    // The argument is rewritten to its normalised form even when the file is missing.
    EXPECT_EQ(javaExe, fullPath(given, false));
    EXPECT_EQ(version, "untouched");
    // The first log line shows each argument as passed, the output parameter as "[out]" and the
    // boolean as 1.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"checkJavaExe (" + given + ", [out], 1.5, 1.6, 1)",
                                                     "file doesn't exist", "checkJavaExe returning 0"}));
}

// One row of the output table: the text the fake prints, and the version expected from it or empty
// when the check must fail.
struct OutputCase {
    const char* name;
    std::string firstLine;
    std::string version;  // empty: none
};

class VersionOutput : public JavaExeCheck, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(VersionOutput, GivesTheQuotedVersionOfTheFirstLine) {
    std::string javaExe = installJava(GetParam().firstLine);
    std::string version = "untouched";
    // Empty bounds isolate parsing: any version found is accepted, so acceptance follows from
    // parsing alone.
    bool accepted = checkJavaExe(javaExe, version, "", "", true);
    const std::string& expected = GetParam().version;
    EXPECT_EQ(accepted, !expected.empty());
    EXPECT_EQ(version, expected);
    if (!expected.empty()) {
        EXPECT_TRUE(log.contains("Java version: " + expected));
        EXPECT_TRUE(log.contains("got version from execution " + expected));
        EXPECT_EQ(cachedText(javaExe, "Version"), expected);
    } else {
        EXPECT_TRUE(log.contains("couldn't get version"));
        EXPECT_EQ(cachedText(javaExe, "Version"), "<absent>");
    }
    // The exit code is logged whether or not a version was found, and the capture file is removed
    // in both cases.
    EXPECT_TRUE(log.contains("Exit Code 0"));
    EXPECT_FALSE(captureFilesLeft());
}

// Lines starting "Picked up" or "NOTE: Picked up" are skipped, whatever their length (LongBanner's
// is over 3000 characters), but any other leading line ends the search. The closing quote must
// fall within the first 99 characters of the version line: "java version \"" is 14 characters, so
// 84 digits put the quote at 99 and pass, while 90 digits put it at 105 and fail, also after a
// banner.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionOutput,
    ::testing::Values(
        OutputCase{"Java6", "java version \"1.6.0_20\"", "1.6.0_20"},
        OutputCase{"Java9Plus", "java version \"17.0.1\" 2021-10-19 LTS", "17.0.1"},
        OutputCase{"OpenJdk", "openjdk version \"17.0.15\" 2025-04-15", "17.0.15"},
        OutputCase{"OpenJdk8", "openjdk version \"1.8.0_412\"", "1.8.0_412"},
        OutputCase{"OtherFirstLine", "Picked up JAVA_TOOL_OPTIONS: -Xmx1g", ""},
        OutputCase{"ToolOptionsBanner", "Picked up JAVA_TOOL_OPTIONS: -Xmx1g\nopenjdk version \"17.0.15\" 2025-04-15",
                   "17.0.15"},
        OutputCase{"EveryBanner",
                   "NOTE: Picked up JDK_JAVA_OPTIONS: -Da\nPicked up JAVA_TOOL_OPTIONS: -Db\n"
                   "Picked up _JAVA_OPTIONS: -Dc\njava version \"1.8.0_392\"",
                   "1.8.0_392"},
        OutputCase{"LongBanner", "Picked up JAVA_TOOL_OPTIONS: " + std::string(3000, 'x') + "\njava version \"17.0.1\"",
                   "17.0.1"},
        OutputCase{"OtherLineBeforeTheVersion", "Warning: something\njava version \"17.0.1\"", ""},
        OutputCase{"BannerThenLongVersionLine",
                   "Picked up _JAVA_OPTIONS: -Dc\njava version \"" + std::string(90, '1') + "\"", ""},
        OutputCase{"OtherPrefix", "java  version \"1.6\"", ""},
        OutputCase{"NoClosingQuote", "java version \"1.6.0_20", ""},
        OutputCase{"EmptyVersion", "java version \"\"", ""},
        OutputCase{"QuotePast99Characters", "java version \"" + std::string(90, '1') + "\"", ""},
        OutputCase{"QuoteAt99Characters", "java version \"" + std::string(84, '1') + "\"", std::string(84, '1')},
        OutputCase{"NoOutput", "", ""}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

TEST_F(JavaExeCheck, AFreshCacheEntryAnswersWithoutRunningTheExecutable) {
    std::string javaExe = installJava("java version \"1.6.0_20\"");
    std::string version;
    // Asserted rather than expected: the cache checks below only mean something once the first run
    // has stored an entry.
    ASSERT_TRUE(checkJavaExe(javaExe, version, "", "", true));
    ASSERT_EQ(fakeJavaRuns(bin), 1);
    // The stamp is the file's last write time as 8 little-endian bytes; see
    // LastWriteTimesAreTicksOf100NanosecondsSince1601.
    EXPECT_EQ(cachedBytes(javaExe, "LastWriteTime"), fileTimeBytes(lastWriteTimeOf(javaExe)));
#ifndef _WIN32
    // The text is stored without a terminating NUL.
    EXPECT_EQ(cachedBytes(javaExe, "Version"), "1.6.0_20");
#endif

    // A fresh copy is passed because checkJavaExe rewrites its path argument in place.
    std::string again = javaExe;
    version.clear();
    // The minimum "1.6" is now met from the cached "1.6.0_20" alone; the run count stays at 1.
    EXPECT_TRUE(checkJavaExe(again, version, "1.6", "", true));
    EXPECT_EQ(version, "1.6.0_20");
    EXPECT_EQ(fakeJavaRuns(bin), 1);
    EXPECT_TRUE(log.contains("got version from registry 1.6.0_20"));
}

TEST_F(JavaExeCheck, AnEntryWrittenByAnotherLauncherIsUsedAsItIs) {
    std::string javaExe = installJava("java version \"1.6.0_20\"");
    testing_support::writeRegistryBinary(RegistryRoot::CurrentUser, cacheKeyOf(javaExe), "LastWriteTime",
                                         fileTimeBytes(lastWriteTimeOf(javaExe)));
    // The length is given explicitly so the 9 bytes include a terminating NUL, which the check
    // drops when it reads the text.
    testing_support::writeRegistryText(RegistryRoot::CurrentUser, cacheKeyOf(javaExe), "Version",
                                       std::string("1.7.0_99\0", 9));
    std::string version;
    EXPECT_TRUE(checkJavaExe(javaExe, version, "1.7", "", true));
    EXPECT_EQ(version, "1.7.0_99");
    EXPECT_EQ(fakeJavaRuns(bin), 0);
}

// One way of making the stored stamp disagree with the file: a shifted time or a length other than
// 8 bytes.
struct StampCase {
    const char* name;
    int extraBytes;  // added to (or, negative, taken from) the 8 bytes
    int64_t offset;  // added to the file's time
};

class StaleStamp : public JavaExeCheck, public ::testing::WithParamInterface<StampCase> {};

TEST_P(StaleStamp, MakesTheCheckRunTheExecutableAndRewriteTheEntry) {
    std::string javaExe = installJava("java version \"1.6.0_20\"");
    uint64_t time = lastWriteTimeOf(javaExe);
    // Built from the real time so that only the parameter makes the stamp stale; with both fields
    // zero the stamp would match.
    std::string stamp = fileTimeBytes(time + GetParam().offset);
    if (GetParam().extraBytes > 0) stamp += std::string(GetParam().extraBytes, '\0');
    // A negative extraBytes shortens the 8 bytes, so SevenBytes (-1) leaves a 7-byte stamp.
    if (GetParam().extraBytes < 0) stamp.resize(stamp.size() + GetParam().extraBytes);
    testing_support::writeRegistryBinary(RegistryRoot::CurrentUser, cacheKeyOf(javaExe), "LastWriteTime", stamp);
    testing_support::writeRegistryText(RegistryRoot::CurrentUser, cacheKeyOf(javaExe), "Version", "1.7.0_99");
    std::string version;
    EXPECT_TRUE(checkJavaExe(javaExe, version, "", "", true));
    EXPECT_EQ(version, "1.6.0_20");
    EXPECT_EQ(fakeJavaRuns(bin), 1);
    // After the rerun both values are replaced: the stamp takes the file's real time and the
    // version what the executable printed.
    EXPECT_EQ(cachedBytes(javaExe, "LastWriteTime"), fileTimeBytes(time));
    EXPECT_EQ(cachedText(javaExe, "Version"), "1.6.0_20");
}

// Older shifts the time back by 10000000 ticks of 100 nanoseconds, one second; OneTickOff adds a
// single tick, so a match has to be exact.
INSTANTIATE_TEST_SUITE_P(Table, StaleStamp,
                         ::testing::Values(StampCase{"OneTickOff", 0, 1}, StampCase{"Older", 0, -10000000},
                                           StampCase{"SevenBytes", -1, 0}, StampCase{"NineBytes", 1, 0},
                                           StampCase{"SixteenBytes", 8, 0}),
                         [](const ::testing::TestParamInfo<StampCase>& info) { return info.param.name; });

TEST_F(JavaExeCheck, ANewLastWriteTimeMakesTheCheckRunTheExecutableAgain) {
    std::string javaExe = installJava("java version \"1.6.0_20\"");
    std::string version;
    ASSERT_TRUE(checkJavaExe(javaExe, version, "", "", true));
    setFakeJavaOutput(bin, "java version \"1.6.0_45\"");
    // Moving the file's time forward by ten seconds is what makes the cached stamp stale; the new
    // output alone would not be seen.
    fs::last_write_time(javaExe, fs::last_write_time(javaExe) + std::chrono::seconds(10));
    std::string again = javaExe;
    EXPECT_TRUE(checkJavaExe(again, version, "", "", true));
    EXPECT_EQ(version, "1.6.0_45");
    EXPECT_EQ(fakeJavaRuns(bin), 2);
    EXPECT_TRUE(log.contains("got version from execution 1.6.0_45"));
    EXPECT_EQ(cachedBytes(javaExe, "LastWriteTime"), fileTimeBytes(lastWriteTimeOf(javaExe)));
    EXPECT_EQ(cachedText(javaExe, "Version"), "1.6.0_45");
}

TEST_F(JavaExeCheck, LastWriteTimesAreTicksOf100NanosecondsSince1601) {
    std::string javaExe = installJava("java version \"1.6.0_20\"");
    // Whole seconds: some systems set file times only to the second.
    auto start = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(javaExe));
    // Truncating to whole seconds first makes the ten-second step below land exactly on systems
    // that store file times only to the second.
    fs::last_write_time(javaExe, start);
    uint64_t before = lastWriteTimeOf(javaExe);
    fs::last_write_time(javaExe, start + std::chrono::seconds(10));
    // Ten seconds is 10 * 10000000 = 100000000 ticks of 100 nanoseconds.
    EXPECT_EQ(lastWriteTimeOf(javaExe) - before, 100000000u);
    // Turns the Unix time into the same scale: add the 11644473600 seconds between 1601 and 1970,
    // then multiply by 10000000 ticks per second.
    const uint64_t now = (static_cast<uint64_t>(std::time(nullptr)) + 11644473600ULL) * 10000000ULL;
    const uint64_t day = 86400ULL * 10000000ULL;
    // A day on each side leaves room for clock and time zone differences while still catching a
    // wrong epoch or unit.
    EXPECT_LT(before, now + day);
    EXPECT_GT(before, now - day);
    // The stamp bytes are written lowest byte first.
    EXPECT_EQ(fileTimeBytes(0x0102030405060708ULL), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
}

TEST_F(JavaExeCheck, AFailingExecutableCountsAsVersion100OnTheNextCheck) {
    // The fake prints a well-formed version line but exits with 2; a nonzero exit discards the
    // parsed version.
    std::string javaExe = installJava("java version \"1.6.0_20\"", 2);
    std::string version = "untouched";
    EXPECT_FALSE(checkJavaExe(javaExe, version, "", "", true));
    EXPECT_EQ(version, "");
    EXPECT_TRUE(log.contains("Exit Code 2"));
    EXPECT_TRUE(log.contains("couldn't get version"));
    // A failed run is cached as "1.0.0", so the executable is not run again until its file
    // changes.
    EXPECT_EQ(cachedText(javaExe, "Version"), "1.0.0");

    std::string again = javaExe;
    EXPECT_TRUE(checkJavaExe(again, version, "", "", true));
    EXPECT_EQ(version, "1.0.0");
    EXPECT_TRUE(log.contains("got version from registry 1.0.0"));
    again = javaExe;
    // With the minimum "1.5", the cached "1.0.0" is too low, so the entry is rejected without
    // another run.
    EXPECT_FALSE(checkJavaExe(again, version, "1.5", "", true));
    EXPECT_EQ(fakeJavaRuns(bin), 1);
    EXPECT_FALSE(captureFilesLeft());
}

// A failure the cache must not record: a nonzero exit with the given first line (crash false), or
// a crash after printing it (crash true).
struct UntrustedCase {
    const char* name;
    const char* firstLine;
    bool crash;
};

class UntrustedProbe : public JavaExeCheck, public ::testing::WithParamInterface<UntrustedCase> {};

// A failure that may not be the runtime's own (a library planted where the child
// looked for one, a crash) is not recorded: the next check asks the runtime again,
// and a good runtime is not marked "1.0.0" for good.
TEST_P(UntrustedProbe, IsNotCachedAndTheNextCheckRunsItAgain) {
    // The exit code 2 given here is replaced below, by 127 or by a crash.
    std::string javaExe = installJava("", 2);
    if (GetParam().crash)
        testing_support::setFakeJavaCrashing(bin, GetParam().firstLine);
    else
        setFakeJavaOutput(bin, GetParam().firstLine, 127);
    std::string version;
    EXPECT_FALSE(checkJavaExe(javaExe, version, "", "", true));
    EXPECT_TRUE(log.contains("version probe failed without a version: not cached"));
    // No cache key is created at all, not even one with an empty version.
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, cacheKeyOf(javaExe)), platform::kNoRegistryKey);

    setFakeJavaOutput(bin, "openjdk version \"17.0.2\" 2022-01-18");
    std::string again = javaExe;
    // Once the fake answers normally, the same path is run again, accepted against "1.8" and
    // cached.
    EXPECT_TRUE(checkJavaExe(again, version, "1.8", "", true));
    EXPECT_EQ(version, "17.0.2");
    EXPECT_EQ(fakeJavaRuns(bin), 2);
    EXPECT_EQ(cachedText(javaExe, "Version"), "17.0.2");
    EXPECT_FALSE(captureFilesLeft());
}

INSTANTIATE_TEST_SUITE_P(Table, UntrustedProbe,
                         ::testing::Values(UntrustedCase{"FailsWithoutVersionLine", "", false},
                                           UntrustedCase{"FailsWithAnotherLine", "symbol lookup error: libz.so.1",
                                                         false},
                                           UntrustedCase{"CrashesAfterItsVersion", "java version \"1.8.0_20\"", true},
                                           UntrustedCase{"CrashesSilently", "", true}),
                         [](const ::testing::TestParamInfo<UntrustedCase>& info) { return info.param.name; });

TEST_F(JavaExeCheck, AHangingExecutableIsTerminatedAndNotCached) {
    std::string javaExe = installJava("");
    testing_support::setFakeJavaHanging(bin);
    testing_support::endWaitsWhenFakeJavaHangs(bin);
    std::string version;
    EXPECT_FALSE(checkJavaExe(javaExe, version, "", "", true));
    // The wait ends while the child still runs, so the logged exit code is 259, and termination
    // follows on the very next log line.
    int exitLine = log.indexOf("Exit Code 259");
    ASSERT_GE(exitLine, 0);
    EXPECT_EQ(log.indexOf("Terminating process"), exitLine + 1);
    EXPECT_TRUE(log.contains("couldn't get version"));
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, cacheKeyOf(javaExe)), platform::kNoRegistryKey);
    EXPECT_FALSE(captureFilesLeft());
}

TEST_F(JavaExeCheck, PreReleasesPassOnlyWhenAllowed) {
    std::string javaExe = installJava("java version \"1.7.0-ea\"");
    std::string version;
    // With pre-releases disallowed, the "-ea" version is still returned through the output
    // parameter, but the check fails.
    EXPECT_FALSE(checkJavaExe(javaExe, version, "", "", false));
    EXPECT_TRUE(log.contains("beta vm not allowed"));
    EXPECT_EQ(version, "1.7.0-ea");
    // Allowing pre-releases accepts the same executable; its version is now read from the cache.
    EXPECT_TRUE(checkJavaExe(javaExe, version, "", "", true));
}

TEST_F(JavaExeCheck, WindowedApplicationsUseTheWindowedTwin) {
    // Sets stored entry 107 to "1"; under it, the Windows branch below expects the check to move
    // to javaw.exe.
    storeNarrowEntry(107, "1");
    std::string javaExe = installJava("java version \"1.6.0_20\"");
    std::string checked = javaExe;
    std::string version;
#ifdef _WIN32
    // Only java.exe exists yet, so the check fails, but the path has already been rewritten to
    // javaw.exe beside it.
    EXPECT_FALSE(checkJavaExe(checked, version, "", "", true));
    EXPECT_EQ(checked, fullPath((bin / "javaw.exe").string(), false));
    testing_support::installFakeJava(bin, "javaw.exe");
    checked = javaExe;
    EXPECT_TRUE(checkJavaExe(checked, version, "", "", true));
    EXPECT_EQ(checked, fullPath((bin / "javaw.exe").string(), false));
#else
    EXPECT_TRUE(checkJavaExe(checked, version, "", "", true));
    EXPECT_EQ(checked, javaExe);
#endif
    // Neither the successful checks nor the failed one log "checkJavaExe returning 1" while entry
    // 107 is "1".
    EXPECT_FALSE(log.contains("checkJavaExe returning 1"));
}

TEST_F(JavaExeCheck, ARejectedVersionKeepsTheJavaPathForWindowedApplications) {
    storeNarrowEntry(107, "1");
    std::string javaExe = installJava("java version \"1.4.2\"");
    std::string checked = javaExe;
    std::string version;
    // "1.4.2" is below the minimum "1.5"; after this rejection the argument still names java, not
    // javaw.
    EXPECT_FALSE(checkJavaExe(checked, version, "1.5", "", true));
    EXPECT_EQ(checked, javaExe);
    EXPECT_TRUE(log.contains("checkJavaExe returning 0"));
}

TEST_F(JavaExeCheck, ThePathIsNormalisedBeforeItIsCheckedAndCached) {
    std::string javaExe = installJava("java version \"1.6.0_20\"");
#ifdef _WIN32
    std::string given = (home / "BIN" / ".." / "Bin" / "JAVA.EXE").string();
    std::string expected = fullPath((bin / "java.exe").string(), false);
    std::string lower = expected;
    // Lowercases ASCII letters only; the assertion that follows requires fullPath to return the
    // path entirely in lowercase on Windows.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    EXPECT_EQ(expected, lower);
#else
    std::string given = (home / "bin" / ".." / "bin" / "." / "java").string();
    std::string expected = (bin / "java").string();
#endif
    std::string version;
    // "..", "." and, on Windows, letter case are resolved before the existence check, and the
    // cache key is built from the normalised path.
    EXPECT_TRUE(checkJavaExe(given, version, "", "", true));
    EXPECT_EQ(given, expected);
    EXPECT_EQ(cachedText(expected, "Version"), "1.6.0_20");
}

// The fake lives under a directory with blanks, and its run count shows that the check executed
// that program and not one found at a truncated path.
TEST_F(JavaExeCheck, APathWithBlanksRunsTheRightProgram) {
    fs::path spaced = dir.path() / "Program Files" / "Java" / "jre6" / "bin";
    std::string java = testing_support::installFakeJava(spaced);
    setFakeJavaOutput(spaced, "java version \"1.6.0_20\"");
    std::string version;
    EXPECT_TRUE(checkJavaExe(java, version, "", "", true));
    EXPECT_EQ(version, "1.6.0_20");
    EXPECT_EQ(fakeJavaRuns(spaced), 1);
}

// One home layout: which java files exist, whether lib/tools.jar exists, the value stored in entry
// 131 (nullptr stores none), and the expected result and path.
struct HomeCase {
    const char* name;
    bool jreJava;
    bool binJava;
    bool toolsJar;
    const char* key131;
    bool qualifies;
    const char* javaExe;  // relative to the home
};

class JavaExeForHome : public JavaExeCheck, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(JavaExeForHome, PrefersThePrivateRuntimeOfAJdk) {
    const HomeCase& c = GetParam();
    if (c.jreJava) testing_support::installFakeJava(home / "jre" / "bin");
    if (c.binJava) testing_support::installFakeJava(bin);
    if (c.toolsJar) {
        fs::create_directories(home / "lib");
        testing_support::writeBytes((home / "lib" / "tools.jar").string(), "jar");
    }
    if (c.key131) storeNarrowEntry(131, c.key131);
    fs::create_directories(home);
    std::string javaExe;
    // javaExeForHome sets its output path whether or not the home qualifies.
    EXPECT_EQ(javaExeForHome(javaExe, home.string()), c.qualifies);
    EXPECT_EQ(fs::path(javaExe), home / (c.javaExe + testing_support::javaName()));
}

// A java in jre/bin is preferred over bin. With entry 131 "1", tools.jar qualifies the home and
// the result is jre/bin/java even when that file does not exist, while its absence fails the home;
// entry 131 "0" acts like no entry. A home with no java at all still qualifies and names bin/java.
INSTANTIATE_TEST_SUITE_P(Table, JavaExeForHome,
                         ::testing::Values(HomeCase{"Jdk", true, true, false, nullptr, true, "jre/bin/"},
                                           HomeCase{"Jre", false, true, false, nullptr, true, "bin/"},
                                           HomeCase{"Empty", false, false, false, nullptr, true, "bin/"},
                                           HomeCase{"JdkRequired", false, true, true, "1", true, "jre/bin/"},
                                           HomeCase{"JdkRequiredNoTools", true, true, false, "1", false, "jre/bin/"},
                                           HomeCase{"KeyZero", false, true, false, "0", true, "bin/"}),
                         [](const ::testing::TestParamInfo<HomeCase>& info) { return info.param.name; });

// The homes installers leave, JDK and runtime of each generation: a JDK up to
// 8 has lib/tools.jar and a private runtime, one of 9 and later has bin/javac
// and jmods instead; every one has a release file.
struct LayoutCase {
    const char* name;
    const char* release;
    bool jdk;
    bool qualifies;
    const char* javaExe;  // relative to the home
};

// Builds realistic homes: java, lib/modules and a release file in all of them; for a JDK also
// javac and either tools.jar and a private runtime, or jmods.
class JdkRequirement : public JavaExeCheck, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        testing_support::writeBytes(path.string(), "x");
    }
    void makeLayout(const LayoutCase& c) {
        // javaName() is "java" followed by the platform suffix, so dropping its first 4 characters
        // leaves the suffix alone.
        const std::string suffix = testing_support::javaName().substr(4);  // ".exe" or nothing
        touch(bin / testing_support::javaName());
        touch(home / "lib" / "modules");
        testing_support::writeBytes((home / "release").string(),
                                    std::string("IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"") + c.release +
                                        "\"\nMODULES=\"java.base\"\n");
        // A release version starting "1." marks the layout of 8 and older; 9 and later are
        // numbered "9", "11" and so on.
        bool legacy = std::string(c.release).rfind("1.", 0) == 0;
        if (!c.jdk) return;
        touch(bin / ("javac" + suffix));
        if (legacy) {
            touch(home / "lib" / "tools.jar");
            touch(home / "jre" / "bin" / testing_support::javaName());
        } else {
            touch(home / "jmods" / "java.base.jmod");
        }
    }
};

TEST_P(JdkRequirement, TellsAJdkFromARuntimeOfEachGeneration) {
    const LayoutCase& c = GetParam();
    makeLayout(c);
    storeNarrowEntry(131, "1");
    std::string javaExe;
    EXPECT_EQ(javaExeForHome(javaExe, home.string()), c.qualifies);
    EXPECT_EQ(fs::path(javaExe), home / (c.javaExe + testing_support::javaName()));
}

// With entry 131 "1", a runtime of any generation fails and a JDK passes. Generation 8 names
// jre/bin/java whether or not that file exists, later generations name bin/java.
INSTANTIATE_TEST_SUITE_P(Table, JdkRequirement,
                         ::testing::Values(LayoutCase{"Jdk8", "1.8.0_392", true, true, "jre/bin/"},
                                           LayoutCase{"Jre8", "1.8.0_392", false, false, "jre/bin/"},
                                           LayoutCase{"Jdk11", "11.0.21", true, true, "bin/"},
                                           LayoutCase{"Jre11", "11.0.21", false, false, "bin/"},
                                           LayoutCase{"Jdk17", "17.0.9", true, true, "bin/"},
                                           LayoutCase{"Jre17", "17.0.9", false, false, "bin/"},
                                           LayoutCase{"Jdk21", "21.0.1", true, true, "bin/"},
                                           LayoutCase{"Jre21", "21.0.1", false, false, "bin/"}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A JDK 17 with a stray tools.jar but no javac is no JDK; an old JDK with
// javac but no tools.jar is none either: each generation is judged by its own mark.
TEST_F(JavaExeCheck, EachGenerationIsJudgedByItsOwnMark) {
    storeNarrowEntry(131, "1");
    fs::create_directories(home / "lib");
    testing_support::writeBytes((home / "lib" / "tools.jar").string(), "jar");
    // A release file of 17 with CRLF line endings makes this home modern, so the stray tools.jar
    // counts for nothing without javac.
    testing_support::writeBytes((home / "release").string(), "JAVA_VERSION=\"17.0.9\"\r\n");
    std::string javaExe;
    EXPECT_FALSE(javaExeForHome(javaExe, home.string()));

    fs::path old = dir.path() / "jdk6";
    fs::create_directories(old / "bin");
    testing_support::writeBytes((old / "bin" / ("javac" + testing_support::javaName().substr(4))).string(), "x");
    // This home has javac but no release file and no tools.jar, so it is judged as an old JDK and
    // fails for lack of tools.jar.
    EXPECT_FALSE(javaExeForHome(javaExe, old.string()));
}

#ifndef _WIN32
TEST_F(JavaExeCheck, TheInstalledJdk17PassesAMinimumOf18) {
    // Depends on a JDK 17 installed at this system path; the real executable is run, not a fake,
    // and pre-releases are not allowed.
    std::string javaExe = "/usr/lib/jvm/java-17-openjdk-amd64/bin/java";
    std::string version;
    EXPECT_TRUE(checkJavaExe(javaExe, version, "1.8", "", false));
    // Only the major version is pinned, since the update number depends on the installed package.
    EXPECT_EQ(version.rfind("17.", 0), 0u) << version;
    EXPECT_TRUE(log.contains("got version from execution " + version));
}
#endif

}  // namespace
