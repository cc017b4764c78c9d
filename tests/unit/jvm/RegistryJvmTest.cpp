/*
 * Exercises searchRegistryJvm against registry values written in a sandbox: the legacy JavaSoft
 * development kit and runtime keys with their CurrentVersion, the version subkeys below them, the
 * newer JDK and JRE keys, and located-JVM keys under the user and machine roots. The fixture makes
 * a home whose fake java prints a chosen version and records it the way each source is read. It
 * then calls search, which returns the executable path and leaves the boolean result in found.
 * fakeJavaRuns counts how often a home's java was started, so a count of 0 proves a candidate was
 * passed over before its check, and LogCapture lines show the order of checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FakeRuntime.h"
#include "LogCapture.h"
#include "RegistrySandbox.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "jvm/RegistryJvm.h"
#include "paths/Paths.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryRoot;
using testing_support::fakeJavaRuns;
using testing_support::makeJavaHome;
using testing_support::writeRegistryText;

const std::string kJdk = "SOFTWARE\\JavaSoft\\Java Development Kit";
const std::string kJre = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
const std::string kModernJdk = "SOFTWARE\\JavaSoft\\JDK";
const std::string kModernJre = "SOFTWARE\\JavaSoft\\JRE";
// Located JVMs are empty subkeys of this key whose names are executable paths.
const std::string kLocated = "SOFTWARE\\quillmarsh\\zelto\\locatedjvms";

class RegistryJvm : public ::testing::Test {
protected:
    // A runtime home with a java printing `version`, recorded below a JavaSoft key.
    fs::path addJavaSoft(const std::string& key, const std::string& name, const std::string& version) {
        // The home takes the key's last segment as a parent, so a development kit and a runtime
        // with the same version name get separate homes; for example, kJre with "1.6" gives
        // <temp>/Java Runtime Environment/1.6.
        fs::path home = dir.path() / key.substr(key.rfind('\\') + 1) / name;
        makeJavaHome(home, version);
        // The home is recorded as JavaHome on the version subkey, not on the JavaSoft key itself,
        // and NoCurrentVersionNameMeansNoCurrentRuntime shows the key itself is not read for it.
        writeRegistryText(RegistryRoot::LocalMachine, key + "\\" + name, "JavaHome", home.string());
        return home;
    }
    void setCurrentVersion(const std::string& key, const std::string& name) {
        // CurrentVersion sits on the JavaSoft key and names one of its subkeys; tests that leave
        // it out make the search walk the installed subkeys instead.
        writeRegistryText(RegistryRoot::LocalMachine, key, "CurrentVersion", name);
    }
    // A runtime recorded as a located JVM: its path with '/' for the separator.
    std::string addLocated(RegistryRoot root, const std::string& directory, const std::string& version) {
        // makeJavaHome returns the path of the fake java it created, and the key name is built
        // from that path.
        std::string java = makeJavaHome(dir.path() / directory, version);
        std::string name = fullPath(java, false);
        // A backslash in a key name would start a subkey, so separators become '/'; the path
        // returned below keeps its native separators, which is the form the search is expected to
        // give back.
        std::replace(name.begin(), name.end(), platform::kPathSeparator, '/');
        // The key is left empty, so its name alone carries the executable.
        testing_support::createRegistryKeyFor(root, kLocated + "\\" + name);
        return fullPath(java, false);
    }
    std::string javaIn(const fs::path& home) const {
        return fullPath((home / "bin" / testing_support::javaName()).string(), false);
    }
    // Empty bounds mean no bound, and found is overwritten on each call, so a check on it refers
    // to the latest search only.
    std::string search(const std::string& minVersion = "", const std::string& maxVersion = "") {
        std::string javaExe;
        found = searchRegistryJvm(javaExe, minVersion, maxVersion);
        return javaExe;
    }

    testing_support::TempDir dir;
    testing_support::RegistrySandbox sandbox;
    // Members are built in declaration order and log needs dir.path(), so dir must stay declared
    // above it.
    testing_support::LogCapture log{dir.path()};
    bool found = false;
};

TEST_F(RegistryJvm, EqualCurrentVersionsFavourTheRuntimeEnvironment) {
    addJavaSoft(kJdk, "1.6", "1.6.0_20");
    fs::path jre = addJavaSoft(kJre, "1.6", "1.6.0_20");
    setCurrentVersion(kJdk, "1.6");
    setCurrentVersion(kJre, "1.6");
    // With both current versions equal at "1.6", the runtime environment's home is returned over
    // the development kit's.
    EXPECT_EQ(search(), javaIn(jre));
    EXPECT_TRUE(found);
}

// One row per case: the current-version names written on both keys, the maximum bound passed to
// search, and which home should win.
struct CurrentCase {
    const char* name;
    const char* jdkCurrent;
    const char* jreCurrent;
    const char* maxVersion;
    const char* chosen;  // "jdk", "jre"
};

class CurrentVersions : public RegistryJvm, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentVersions, AreFilteredByTheLooseRangeTest) {
    const CurrentCase& c = GetParam();
    // Each home's java prints its current name plus ".0_10", so "1.7" gives "1.7.0_10" and the
    // name and the printed version agree.
    fs::path jdk = addJavaSoft(kJdk, c.jdkCurrent, std::string(c.jdkCurrent) + ".0_10");
    fs::path jre = addJavaSoft(kJre, c.jreCurrent, std::string(c.jreCurrent) + ".0_10");
    setCurrentVersion(kJdk, c.jdkCurrent);
    setCurrentVersion(kJre, c.jreCurrent);
    // A current version whose name exceeds the maximum is dropped, e.g. JDK "1.7" against maximum
    // "1.6", which leaves the runtime's "1.6"; with no maximum the higher name wins.
    EXPECT_EQ(search("", c.maxVersion), javaIn(std::string(c.chosen) == "jdk" ? jdk : jre));
    // The losing home's java is never started, so the choice between the two keys is made from the
    // names alone, before any check.
    EXPECT_EQ(fakeJavaRuns((std::string(c.chosen) == "jdk" ? jre : jdk) / "bin"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CurrentVersions,
                         ::testing::Values(CurrentCase{"JdkAboveMaximum", "1.7", "1.6", "1.6", "jre"},
                                           CurrentCase{"JreAboveMaximum", "1.6", "1.7", "1.6", "jdk"},
                                           CurrentCase{"HigherJdk", "1.7", "1.6", "", "jdk"},
                                           CurrentCase{"HigherJre", "1.6", "1.7", "", "jre"}),
                         [](const ::testing::TestParamInfo<CurrentCase>& info) { return info.param.name; });

TEST_F(RegistryJvm, ACurrentVersionOfMoreThan100BytesIsNotRead) {
    // "1.5" followed by 100 zeros is 103 characters long.
    std::string longName = "1.5" + std::string(100, '0');
    fs::path named = addJavaSoft(kJre, longName, "1.5.0_22");
    setCurrentVersion(kJre, longName);
    fs::path highest = addJavaSoft(kJre, "1.6", "1.6.0_20");
    // Without a readable current version the installed versions are walked, highest first.
    EXPECT_EQ(search(), javaIn(highest));
    // The home under the over-long name is never started, even though its subkey exists.
    EXPECT_EQ(fakeJavaRuns(named / "bin"), 0);
}

// Without any current version name there is no key to read a home from; the
// JavaSoft keys themselves hold no "JavaHome".
TEST_F(RegistryJvm, NoCurrentVersionNameMeansNoCurrentRuntime) {
    // The home lies outside the per-key layout, so only the JavaHome values on the JavaSoft keys
    // themselves point at it.
    fs::path home = dir.path() / "stray";
    makeJavaHome(home, "1.6.0_20");
    writeRegistryText(RegistryRoot::LocalMachine, kJre, "JavaHome", home.string());
    writeRegistryText(RegistryRoot::LocalMachine, kJdk, "JavaHome", home.string());
    search();
    EXPECT_FALSE(found);
    EXPECT_EQ(fakeJavaRuns(home / "bin"), 0);
}

TEST_F(RegistryJvm, AJdkRequirementNeverReadsTheRuntimeEnvironment) {
    // With entry 131 stored as "1", the runtime environment key is not read at all, and a
    // development kit home has to pass an extra check.
    storeNarrowEntry(131, "1");
    fs::path jre = addJavaSoft(kJre, "1.6", "1.6.0_20");
    setCurrentVersion(kJre, "1.6");
    fs::path jdk = addJavaSoft(kJdk, "1.6", "1.6.0_20");
    setCurrentVersion(kJdk, "1.6");
    // A JDK home without lib/tools.jar does not qualify.
    search();
    EXPECT_FALSE(found);
    EXPECT_EQ(fakeJavaRuns(jre / "bin"), 0);
    EXPECT_EQ(fakeJavaRuns(jdk / "bin"), 0);

    // With tools.jar it does; it is checked through its private runtime's path.
    fs::create_directories(jdk / "lib");
    testing_support::writeBytes((jdk / "lib" / "tools.jar").string(), "jar");
    testing_support::installFakeJava(jdk / "jre" / "bin");
    testing_support::setFakeJavaOutput(jdk / "jre" / "bin", "java version \"1.6.0_20\"");
    EXPECT_EQ(search(), fullPath((jdk / "jre" / "bin" / testing_support::javaName()).string(), false));
    EXPECT_TRUE(found);
    EXPECT_EQ(fakeJavaRuns(jre / "bin"), 0);
}

TEST_F(RegistryJvm, InstalledVersionsAreTriedFromTheHighestInRange) {
    // No CurrentVersion is written, so the search walks the version subkeys. Under maximum "1.6",
    // "1.7" is out of range, and "1.6.0_20" ranks above "1.6" because a longer text with the same
    // prefix orders after it.
    fs::path v15 = addJavaSoft(kJre, "1.5", "1.5.0_22");
    fs::path v16 = addJavaSoft(kJre, "1.6", "1.6.0_45");
    fs::path v1620 = addJavaSoft(kJre, "1.6.0_20", "1.6.0_20");
    fs::path v17 = addJavaSoft(kJre, "1.7", "1.7.0_80");
    // 1.6.0_20 is tried first and fails its check: its executable is gone.
    fs::remove(v1620 / "bin" / testing_support::javaName());
    EXPECT_EQ(search("", "1.6"), javaIn(v16));
    // The logged arguments are the executable, an output placeholder, the empty minimum, the
    // maximum "1.6" and a trailing 0; index 0 makes 1.6.0_20 the very first check logged.
    int first =
        log.indexOf("checkJavaExe (" + (v1620 / "bin" / testing_support::javaName()).string() + ", [out], , 1.6, 0)");
    int second =
        log.indexOf("checkJavaExe (" + (v16 / "bin" / testing_support::javaName()).string() + ", [out], , 1.6, 0)");
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, first);
    // 1.7 is filtered by name without a run, and 1.5 is never reached once 1.6 passes.
    EXPECT_EQ(fakeJavaRuns(v17 / "bin"), 0);
    EXPECT_EQ(fakeJavaRuns(v15 / "bin"), 0);
}

TEST_F(RegistryJvm, TheDevelopmentKitFollowsTheRuntimeEnvironment) {
    fs::path jre = addJavaSoft(kJre, "1.6", "1.6.0_20");
    fs::path jdk = addJavaSoft(kJdk, "1.6", "1.6.0_20");
    // Removing the runtime's java makes its check fail, so the kit under the same version name is
    // checked after it and returned.
    fs::remove(jre / "bin" / testing_support::javaName());
    EXPECT_EQ(search(), javaIn(jdk));
}

TEST_F(RegistryJvm, LocatedEntriesWithEqualVersionsFavourTheMachine) {
    // The user and machine entries print the same version, and the machine one is returned.
    addLocated(RegistryRoot::CurrentUser, "user", "1.6.0_20");
    std::string machine = addLocated(RegistryRoot::LocalMachine, "machine", "1.6.0_20");
    EXPECT_EQ(search(), machine);
}

TEST_F(RegistryJvm, AHigherUserEntryBeatsTheMachine) {
    // 1.6.0_21 under the user root beats 1.6.0_20 under the machine root, so the root only breaks
    // ties.
    std::string user = addLocated(RegistryRoot::CurrentUser, "user", "1.6.0_21");
    addLocated(RegistryRoot::LocalMachine, "machine", "1.6.0_20");
    EXPECT_EQ(search(), user);
}

TEST_F(RegistryJvm, WithinOneRootTheHighestEntryWinsAndTheFirstOnATie) {
    std::string first = addLocated(RegistryRoot::CurrentUser, "a-first", "1.6.0_20");
    // "b-second" ties with "a-first", which was added first and also sorts first, and the result
    // stays "a-first".
    addLocated(RegistryRoot::CurrentUser, "b-second", "1.6.0_20");
    addLocated(RegistryRoot::CurrentUser, "c-older", "1.5.0_22");
    EXPECT_EQ(search(), first);
    // "1.7.0-ea" ranks above 1.6.0_20 and takes over.
    std::string highest = addLocated(RegistryRoot::CurrentUser, "d-highest", "1.7.0-ea");
    EXPECT_EQ(search(), highest);  // located entries allow pre-releases
}

TEST_F(RegistryJvm, LocatedEntriesThatFailTheirCheckAreLeftAlone) {
    std::string gone = addLocated(RegistryRoot::CurrentUser, "gone", "1.6.0_20");
    // Deleting the fake java makes this entry fail its check; the other entry prints 1.4.2, which
    // is below the minimum "1.5".
    fs::remove(gone);
    addLocated(RegistryRoot::CurrentUser, "old", "1.4.2");
    search("1.5");
    EXPECT_FALSE(found);
    std::string name = gone;
    std::replace(name.begin(), name.end(), platform::kPathSeparator, '/');
    // The key name is rebuilt the way addLocated built it; the key still opening shows the failed
    // search did not delete the entry.
    platform::ScopedRegistryKey key(platform::openRegistryKey(RegistryRoot::CurrentUser, kLocated + "\\" + name));
    EXPECT_TRUE(key);
}

// A JavaSoft runtime and a located entry each print their own version, and javaSoftWins says which
// one the search returns.
struct BothCase {
    const char* name;
    const char* javaSoftVersion;
    const char* locatedVersion;
    bool javaSoftWins;
};

class BothSources : public RegistryJvm, public ::testing::WithParamInterface<BothCase> {};

TEST_P(BothSources, TheJavaSoftResultNeedsAHigherVersion) {
    fs::path jre = addJavaSoft(kJre, "1.6", GetParam().javaSoftVersion);
    setCurrentVersion(kJre, "1.6");
    std::string located = addLocated(RegistryRoot::LocalMachine, "located", GetParam().locatedVersion);
    // The "Equal" row goes to the located entry, so the JavaSoft home wins only with a strictly
    // higher version, such as 1.6.0_21 over 1.6.0_20.
    EXPECT_EQ(search(), GetParam().javaSoftWins ? javaIn(jre) : located);
    // Both sources always run.
    EXPECT_EQ(fakeJavaRuns(jre / "bin"), 1);
    // addLocated built this home under dir/"located", so its bin is counted there.
    EXPECT_EQ(fakeJavaRuns(dir.path() / "located" / "bin"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BothSources,
                         ::testing::Values(BothCase{"Equal", "1.6.0_20", "1.6.0_20", false},
                                           BothCase{"JavaSoftHigher", "1.6.0_21", "1.6.0_20", true},
                                           BothCase{"LocatedHigher", "1.6.0_20", "1.6.0_21", false}),
                         [](const ::testing::TestParamInfo<BothCase>& info) { return info.param.name; });

// What an installer of Java 9 or later leaves: the short and the full version
// name, both with the home, and the short one as the current version.
TEST_F(RegistryJvm, FindsARuntimeAsAJava17InstallerRecordsIt) {
    // addJavaSoft puts the home at <temp>/JDK/17; the next line records the same home under the
    // full version name as well.
    fs::path home = addJavaSoft(kModernJdk, "17", "17.0.15");
    writeRegistryText(RegistryRoot::LocalMachine, kModernJdk + "\\17.0.15", "JavaHome", home.string());
    setCurrentVersion(kModernJdk, "17");
    // 17 meets the minimum "1.8" because versions of this form are compared by their numbers; the
    // bounds "17","17" accept it and the minimum "21" rejects it.
    EXPECT_EQ(search("1.8"), javaIn(home));
    EXPECT_TRUE(found);
    EXPECT_EQ(search("17", "17"), javaIn(home));
    search("21");
    EXPECT_FALSE(found);
}

TEST_F(RegistryJvm, TheNewKeysAreWalkedFromTheHighestNumber) {
    // No CurrentVersion is set on the new JRE key, so its subkeys are walked.
    fs::path v9 = addJavaSoft(kModernJre, "9.0.4", "9.0.4");
    fs::path v11 = addJavaSoft(kModernJre, "11.0.2", "11.0.2");
    fs::path v17 = addJavaSoft(kModernJre, "17", "17.0.15");
    // With minimum "9", 17 is found first and 9.0.4 is never started.
    EXPECT_EQ(search("9"), javaIn(v17));
    EXPECT_EQ(fakeJavaRuns(v9 / "bin"), 0);
    EXPECT_EQ(search("9", "11"), javaIn(v11));
    // The count stays at 1 from the first search: under maximum "11", the 17 key is skipped by its
    // name before its java runs.
    EXPECT_EQ(fakeJavaRuns(v17 / "bin"), 1);
}

TEST_F(RegistryJvm, TheLegacyKeysComeFirst) {
    fs::path modern = addJavaSoft(kModernJdk, "17", "17.0.15");
    setCurrentVersion(kModernJdk, "17");
    // The legacy runtime key has no CurrentVersion, yet its 1.8 subkey is still checked before the
    // new JDK key's current version 17.
    fs::path legacy = addJavaSoft(kJre, "1.8", "1.8.0_392");
    EXPECT_EQ(search("1.8"), javaIn(legacy));
    EXPECT_EQ(fakeJavaRuns(modern / "bin"), 0);
    // A legacy runtime outside the bounds leaves the search to the new keys.
    EXPECT_EQ(search("11"), javaIn(modern));
}

TEST_F(RegistryJvm, AJdkRequirementSkipsTheNewRuntimeKey) {
    // Entry 131 stored as "1" also makes the search skip the new JRE key, so nothing is found and
    // its java never runs.
    storeNarrowEntry(131, "1");
    fs::path jre = addJavaSoft(kModernJre, "17", "17.0.15");
    setCurrentVersion(kModernJre, "17");
    search();
    EXPECT_FALSE(found);
    EXPECT_EQ(fakeJavaRuns(jre / "bin"), 0);
}

TEST_F(RegistryJvm, NothingRecordedGivesNothingAndNoLogLine) {
    // With nothing recorded, the returned path stays empty.
    EXPECT_EQ(search("1.6", "1.7"), "");
    EXPECT_FALSE(found);
    // No candidate means no checkJavaExe line and no other log line either.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
