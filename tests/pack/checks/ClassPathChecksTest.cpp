// What the builder says about a class path and a main class that would fail at start: an entry without its mode
// character, a '*', a separator of the other system, and a main class that no bundled archive holds.
#include <gtest/gtest.h>

#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"

namespace {

using pack_test::TempDir;
using pack_test::zipOf;

// Writes the launcher and config under fixed names in dir and runs the builder on them.
// withRuntime is passed through to runPackProcess unchanged and defaults to false.
pack_test::ProcessResult packWith(const TempDir& dir, const std::string& launcher, const std::string& config,
                                  bool withRuntime = false) {
    pack_test::writeBytes(dir.file("launcher"), launcher);
    pack_test::writeBytes(dir.file("app.conf"), config);
    return pack_test::runPackProcess({"--template", "launcher", "--config", "app.conf", "--out", "out"},
                                     dir.path().string(), withRuntime);
}

// classPath becomes the value of the classpath key. An exitCode of 1 means the builder refuses; 0
// means it packs, possibly with a warning.
struct EntryCase {
    const char* name;
    bool windows;
    const char* classPath;
    int exitCode;
    const char* said;  // on standard error; empty: nothing about the class path
};

class ClassPathEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ClassPathEntry, IsRefusedOrWarnedAbout) {
    const EntryCase& c = GetParam();
    TempDir dir;
    pack_test::ProcessResult packed = packWith(dir, c.windows ? pack_test::simplePe() : pack_test::simpleElf(),
                                               std::string("classpath = ") + c.classPath + "\n");
    EXPECT_EQ(packed.exitCode, c.exitCode) << packed.standardError;
    if (*c.said) {
        EXPECT_NE(packed.standardError.find(c.said), std::string::npos) << packed.standardError;
    } else {
        // With no expected text, the word classpath must not appear anywhere in standard error.
        EXPECT_EQ(packed.standardError.find("classpath"), std::string::npos) << packed.standardError;
    }
}

// An entry's second character must be its mode, 0 or 1. "Alib/myapp.jar" is refused because 'l' is
// not a mode, and "S" is refused because it is too short. A '*' anywhere is refused with a hint
// towards an S entry. A separator of the other system only warns, with exit 0. A backslash in an E
// entry's variable name is not warned about.
INSTANTIATE_TEST_SUITE_P(
    Builder, ClassPathEntry,
    ::testing::Values(
        EntryCase{"ModeForgotten", false, "A1a.jar;Alib/myapp.jar", 1,
                  "Alib/myapp.jar: the second character of a class-path entry is its mode, 1 (required: the start "
                  "fails when it is missing) or 0 (optional); write A1lib/myapp.jar or A0lib/myapp.jar"},
        EntryCase{"OneCharacter", false, "S", 1, "S: expected"},
        EntryCase{"Wildcard", false, "A1../lib/*", 1,
                  "A1../lib/*: '*' is no wildcard in a class-path entry; S1../lib puts every .jar and .zip file of "
                  "a folder on the class path"},
        EntryCase{"WildcardAlone", true, "A0*.jar", 1, "S0. puts every"},
        EntryCase{"BackslashForLinux", false, "A1lib\\myapp.jar", 0,
                  "warning: app.conf:1: classpath: A1lib\\myapp.jar: '\\' is no path separator in a Linux launcher; "
                  "did you mean A1lib/myapp.jar?"},
        EntryCase{"SlashForWindows", true, "S1../lib", 0,
                  "'/' is no path separator in a Windows launcher; did you mean S1..\\lib?"},
        EntryCase{"VariableNameIsNoPath", false, "E0MY\\VAR", 0, ""},
        EntryCase{"Sound", false, "A1lib/a.jar;S0lib;E0CP;D1classes", 0, ""},
        EntryCase{"SoundForWindows", true, "A1lib\\a.jar;S1lib", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct MainClassCase {
    const char* name;
    const char* config;  // besides main.class and the bundled app.jar
    int exitCode;
    const char* said;  // on standard error; empty: nothing about main.class
};

class MainClassInArchives : public ::testing::TestWithParam<MainClassCase> {};

TEST_P(MainClassInArchives, IsFoundOrReported) {
    const MainClassCase& c = GetParam();
    TempDir dir;
    // Main.class sits at the top level, while Modern.class exists only under META-INF/versions/11.
    // FoundInAVersionedPart therefore shows that versioned entries are searched too.
    pack_test::writeBytes(dir.file("app.jar"), zipOf({"META-INF/MANIFEST.MF", "com/example/Main.class",
                                                      "META-INF/versions/11/com/example/Modern.class"}));
    // notes.jar holds plain text. It is written in every case but bundled only where the case's
    // config adds file = notes.jar.
    pack_test::writeBytes(dir.file("notes.jar"), "not a zip");
    pack_test::ProcessResult packed =
        packWith(dir, pack_test::simpleElf(), std::string("file = app.jar\n") + c.config, true);
    EXPECT_EQ(packed.exitCode, c.exitCode) << packed.standardError;
    if (*c.said) {
        EXPECT_NE(packed.standardError.find(c.said), std::string::npos) << packed.standardError;
    } else {
        EXPECT_EQ(packed.standardError.find("main.class"), std::string::npos) << packed.standardError;
    }
}

// A main class missing from the bundled archives is refused with exit 1 only when those archives
// are all the builder can see. A further S1lib entry, a class path given in vm.options, or a
// bundled file that is no zip archive each turn the refusal into a warning with exit 0.
INSTANTIATE_TEST_SUITE_P(
    Builder, MainClassInArchives,
    ::testing::Values(
        MainClassCase{"Found", "main.class = com.example.Main\n", 0, ""},
        MainClassCase{"FoundWithSlashes", "main.class = com/example/Main\n", 0, ""},
        MainClassCase{"FoundInAVersionedPart", "main.class = com.example.Modern\n", 0, ""},
        MainClassCase{"Missing", "main.class = com.example.App\n", 1,
                      "main.class com.example.App is in none of the bundled archives (app.jar): the start would "
                      "fail"},
        MainClassCase{"MissingWithMoreOnTheClassPath", "main.class = com.example.App\nclasspath = S1lib\n", 0,
                      "warning: main.class com.example.App is in none of the bundled archives (app.jar); it could "
                      "not be checked"},
        MainClassCase{"MissingWithADirective", "main.class = com.example.App\nvm.options = -classpath/a x.jar\n", 0,
                      "it could not be checked"},
        MainClassCase{"BesideAnArchiveThatIsNoZip", "main.class = com.example.App\nfile = notes.jar\n", 0,
                      "not checked in notes.jar, which are no zip archives"}),
    [](const auto& info) { return std::string(info.param.name); });

// No file line here, so no application archive is bundled. The missing main class is then only
// warned about, even though the class path names a folder.
TEST(MainClassInArchives, WithoutArchivesOfTheApplicationItIsOnlyAWarning) {
    TempDir dir;
    pack_test::ProcessResult packed =
        packWith(dir, pack_test::simpleElf(), "main.class = com.example.App\nclasspath = S1lib\n", true);
    EXPECT_EQ(packed.exitCode, 0) << packed.standardError;
    EXPECT_NE(packed.standardError.find("main.class com.example.App could not be checked: no archive of the "
                                        "application is bundled"),
              std::string::npos)
        << packed.standardError;
}

}  // namespace
