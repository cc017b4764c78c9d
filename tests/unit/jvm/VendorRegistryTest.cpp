/*
 * Exercises searchRegistryJvm against the keys that vendor installers write, one key per install,
 * each with a value holding the home path, in the machine's 64-bit view, its 32-bit view or the
 * user's key. writeInstall turns a Hive into a root and, for the 32-bit view, into a key path from
 * wow64KeyPath; install builds a fake home under the temp directory and records it there. The
 * tests check the chosen executable, the log line that names each key read, and fakeJavaRuns
 * counts that show which homes were never started. Together these expose the ordering by version,
 * by place and against the JavaSoft keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeRuntime.h"
#include "LogCapture.h"
#include "RegistrySandbox.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "jvm/RegistryJvm.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformLibrary.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryRoot;
using testing_support::fakeJavaRuns;
using testing_support::makeJavaHome;

// Where an installer wrote: the machine's 64-bit or 32-bit view, or the user's key.
enum class Hive { Machine64, Machine32, User };

// Returns the place text that the search writes in its "Registry key ... names ..." log line; the
// default case covers Hive::User.
const char* placeName(Hive hive) {
    switch (hive) {
        case Hive::Machine64:
            return "HKEY_LOCAL_MACHINE (64-bit)";
        case Hive::Machine32:
            return "HKEY_LOCAL_MACHINE (32-bit)";
        default:
            return "HKEY_CURRENT_USER";
    }
}

// The value an installer leaves for one install.
void writeInstall(Hive hive, const std::string& key, const std::string& value, const std::string& home) {
    // Both machine views use the LocalMachine root, and only Machine32 rewrites the key path into
    // the 32-bit view through wow64KeyPath.
    RegistryRoot root = hive == Hive::User ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
    std::string path = hive == Hive::Machine32 ? platform::wow64KeyPath(root, key) : key;
    testing_support::writeRegistryText(root, path, value, home);
}

class VendorRegistry : public ::testing::Test {
protected:
    std::string javaIn(const fs::path& home) const {
        return fullPath((home / "bin" / testing_support::javaName()).string(), false);
    }
    std::string search(const std::string& minVersion = "", const std::string& maxVersion = "") {
        std::string javaExe;
        found = searchRegistryJvm(javaExe, minVersion, maxVersion);
        return javaExe;
    }
    // An install of one vendor: a home whose java prints `version`, recorded as the installer does.
    fs::path install(Hive hive, const std::string& key, const std::string& value, const std::string& version,
                     const std::string& homeName) {
        // Each install in a test gets its own homeName so that the homes stay apart.
        fs::path home = dir.path() / homeName;
        makeJavaHome(home, version);
        writeInstall(hive, key, value, home.string());
        return home;
    }

    testing_support::TempDir dir;
    testing_support::RegistrySandbox sandbox;
    testing_support::LogCapture log{dir.path()};
    bool found = false;
};

// What each vendor's installer leaves, JDK and runtime, in each place.
struct InstallCase {
    const char* name;
    Hive hive;
    const char* key;  // the version key and the path below it
    const char* value;
    const char* printed;  // the version its java prints
    const char* major;    // a lower bound the install meets
    const char* above;    // the next lower bound, which it does not meet
};

class EachInstaller : public VendorRegistry, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(EachInstaller, IsFoundThroughItsOwnKey) {
    const InstallCase& c = GetParam();
    fs::path home = install(c.hive, c.key, c.value, c.printed, "home");
    // With no bounds, the home is found, its key is logged with its place, and its java is run
    // once.
    EXPECT_EQ(search(), javaIn(home));
    EXPECT_TRUE(found);
    // The expected line joins the place text, a backslash, the full key and the home path.
    std::string named = std::string("Registry key ") + placeName(c.hive) + "\\" + c.key + " names " + home.string();
    EXPECT_TRUE(log.contains(named));
    EXPECT_EQ(fakeJavaRuns(home / "bin"), 1);
    // The bounds are compared with the version the key names ("zulu-17" names 17), before its home is read.
    EXPECT_EQ(search(c.major), javaIn(home)) << "lower bound " << c.major;
    EXPECT_EQ(search(c.above), "") << "lower bound " << c.above;
    // The named line was logged by the first two searches only; the third search, with the bound
    // the key fails, leaves it out.
    EXPECT_EQ(log.count(named), 2) << "the key was not passed over for the lower bound " << c.above;
}

// Each row pairs a key's version with the version its java prints: the key numbered 8 prints
// "1.8.0_392", meets "1.8" and fails "9". Keys whose last part wraps the number in text, such as a
// "-jre" suffix, still yield that number.
INSTANTIATE_TEST_SUITE_P(
    Table, EachInstaller,
    ::testing::Values(
        InstallCase{"TemurinJdk21Machine64", Hive::Machine64,
                    "SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI", "Path", "21.0.1", "21", "22"},
        InstallCase{"TemurinJdk8Machine32", Hive::Machine32, "SOFTWARE\\Eclipse Adoptium\\JDK\\8.0.392.8\\hotspot\\MSI",
                    "Path", "1.8.0_392", "1.8", "9"},
        InstallCase{"TemurinJre17User", Hive::User, "SOFTWARE\\Eclipse Adoptium\\JRE\\17.0.9.9\\hotspot\\MSI", "Path",
                    "17.0.9", "17", "18"},
        InstallCase{"AdoptOpenJdkJdk11OpenJ9Machine64", Hive::Machine64,
                    "SOFTWARE\\AdoptOpenJDK\\JDK\\11.0.11.9\\openj9\\MSI", "Path", "11.0.11", "11", "12"},
        InstallCase{"AdoptOpenJdkJre8Machine32", Hive::Machine32,
                    "SOFTWARE\\AdoptOpenJDK\\JRE\\8.0.292.10\\hotspot\\MSI", "Path", "1.8.0_292", "1.8", "9"},
        InstallCase{"MicrosoftJdk17Machine64", Hive::Machine64, "SOFTWARE\\Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI",
                    "Path", "17.0.9", "17", "18"},
        InstallCase{"MicrosoftJdk21User", Hive::User, "SOFTWARE\\Microsoft\\JDK\\21.0.1.12\\hotspot\\MSI", "Path",
                    "21.0.1", "21", "22"},
        InstallCase{"ZuluJdk17Machine64", Hive::Machine64, "SOFTWARE\\Azul Systems\\Zulu\\zulu-17", "InstallationPath",
                    "17.0.9", "17", "18"},
        InstallCase{"ZuluJre8Machine32", Hive::Machine32, "SOFTWARE\\Azul Systems\\Zulu\\zulu-8-jre",
                    "InstallationPath", "1.8.0_392", "1.8", "9"},
        InstallCase{"LibericaJdk21Machine64", Hive::Machine64, "SOFTWARE\\BellSoft\\Liberica\\Liberica JDK 21",
                    "InstallationPath", "21.0.1", "21", "22"},
        InstallCase{"LibericaJre11User", Hive::User, "SOFTWARE\\BellSoft\\Liberica\\Liberica JRE 11",
                    "InstallationPath", "11.0.21", "11", "12"},
        InstallCase{"SemeruJdk17Machine64", Hive::Machine64, "SOFTWARE\\Semeru\\JDK\\17.0.8.1\\openj9\\MSI", "Path",
                    "17.0.8.1", "17", "18"},
        InstallCase{"SemeruJre11User", Hive::User, "SOFTWARE\\Semeru\\JRE\\11.0.20.1\\openj9\\MSI", "Path", "11.0.20.1",
                    "11", "12"}),
    [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; });

TEST_F(VendorRegistry, TheHighestVersionWithinTheBoundsWinsAcrossVendorsAndPlaces) {
    // Four installs across three places, with versions 17, 21, 11 and 9.
    fs::path temurin17 =
        install(Hive::Machine64, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.9.9\\hotspot\\MSI", "Path", "17.0.9", "t17");
    fs::path zulu21 =
        install(Hive::Machine32, "SOFTWARE\\Azul Systems\\Zulu\\zulu-21", "InstallationPath", "21.0.1", "z21");
    fs::path ms11 = install(Hive::User, "SOFTWARE\\Microsoft\\JDK\\11.0.21.9\\hotspot\\MSI", "Path", "11.0.21", "m11");
    fs::path semeru9 = install(Hive::Machine64, "SOFTWARE\\Semeru\\JDK\\9.0.4.1\\openj9\\MSI", "Path", "9.0.4", "s9");
    // Unbounded, 21 wins even though it sits in the 32-bit view and another install is in the
    // 64-bit one.
    EXPECT_EQ(search(), javaIn(zulu21));
    // "9" sorts below "17" by its numbers, not above it as bytes would.
    EXPECT_EQ(search("", "17"), javaIn(temurin17));
    // Each maximum picks the highest version at or below it: "11" gives 11.0.21, and "10" gives
    // 9.0.4.
    EXPECT_EQ(search("", "11"), javaIn(ms11));
    EXPECT_EQ(search("", "10"), javaIn(semeru9));
    // A minimum above every install finds nothing.
    EXPECT_EQ(search("22", ""), "");
    EXPECT_FALSE(found);
}

TEST_F(VendorRegistry, OnEqualVersionsTheMachineAnd64BitViewComeFirst) {
    fs::path user = install(Hive::User, "SOFTWARE\\Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI", "Path", "17.0.9", "user");
    fs::path bits32 =
        install(Hive::Machine32, "SOFTWARE\\Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI", "Path", "17.0.9", "bits32");
    // With equal versions the 32-bit machine view beats the user key, and adding a 64-bit install
    // beats both; the user home is never started.
    EXPECT_EQ(search(), javaIn(bits32));
    fs::path bits64 =
        install(Hive::Machine64, "SOFTWARE\\Microsoft\\JDK\\17.0.9.8\\hotspot\\MSI", "Path", "17.0.9", "bits64");
    EXPECT_EQ(search(), javaIn(bits64));
    EXPECT_EQ(fakeJavaRuns(user / "bin"), 0);
}

TEST_F(VendorRegistry, AHigherRuntimeThatFailsItsCheckGivesWayToTheNext) {
    fs::path broken = install(Hive::Machine64, "SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI", "Path",
                              "21.0.1", "broken");
    // The 21 home's java prints nothing, so its check fails.
    testing_support::setFakeJavaOutput(broken / "bin", "", 2);
    fs::path good =
        install(Hive::User, "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.9.9\\hotspot\\MSI", "Path", "17.0.9", "good");
    // The 19 key names a home that was never created, so it fails too, and the search then returns
    // 17 from the user key.
    writeInstall(Hive::Machine64, "SOFTWARE\\Eclipse Adoptium\\JDK\\19.0.2.7\\hotspot\\MSI", "Path",
                 (dir.path() / "removed").string());
    EXPECT_EQ(search(), javaIn(good));
}

TEST_F(VendorRegistry, TheJavaSoftKeysAreReadFirst) {
    fs::path vendor = install(Hive::Machine64, "SOFTWARE\\Eclipse Adoptium\\JDK\\21.0.1.12\\hotspot\\MSI", "Path",
                              "21.0.1", "vendor");
    fs::path javaSoft = dir.path() / "javasoft";
    makeJavaHome(javaSoft, "17.0.9");
    // The JavaSoft JDK key has a version subkey but no CurrentVersion, and that subkey is still
    // read ahead of every vendor key, even though 17 is below the vendor's 21.
    testing_support::writeRegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\JavaSoft\\JDK\\17", "JavaHome",
                                       javaSoft.string());
    EXPECT_EQ(search(), javaIn(javaSoft));
    EXPECT_EQ(fakeJavaRuns(vendor / "bin"), 0);
}

TEST_F(VendorRegistry, AJdkRequirementSkipsTheRuntimeKeysAndAsksForJavac) {
    // With entry 131 stored as "1", as in the JavaSoft tests, the search passes over runtime keys.
    storeNarrowEntry(131, "1");
    fs::path jre =
        install(Hive::Machine64, "SOFTWARE\\Eclipse Adoptium\\JRE\\21.0.1.12\\hotspot\\MSI", "Path", "21.0.1", "jre");
    fs::path zuluJre =
        install(Hive::Machine64, "SOFTWARE\\Azul Systems\\Zulu\\zulu-21-jre", "InstallationPath", "21.0.1", "zulujre");
    // This runtime install gets a release file but no javac, and its java is still never run.
    testing_support::writeBytes((zuluJre / "release").string(), "JAVA_VERSION=\"21.0.1\"\n");
    fs::path jdk = install(Hive::User, "SOFTWARE\\Semeru\\JDK\\17.0.8.1\\openj9\\MSI", "Path", "17.0.8.1", "jdk");
    testing_support::writeBytes((jdk / "release").string(), "JAVA_VERSION=\"17.0.8.1\"\n");
    // Only this home has a javac next to java, and it is the one returned even though its version
    // 17 is below the runtimes' 21.
    testing_support::writeBytes((jdk / "bin" / (std::string("javac") + platform::kExecutableSuffix)).string(), "x");
    EXPECT_EQ(search(), javaIn(jdk));
    EXPECT_EQ(fakeJavaRuns(jre / "bin"), 0);
    EXPECT_EQ(fakeJavaRuns(zuluJre / "bin"), 0);
    // The runtime key is not even read, so no log line names it.
    EXPECT_FALSE(log.contains("SOFTWARE\\Eclipse Adoptium\\JRE"));
}

}  // namespace
