// Places a launcher cannot take for granted: directory and file names beyond
// ASCII (on Windows beyond the ANSI code page, on Linux beyond valid UTF-8),
// and arguments likewise.
#include <gtest/gtest.h>

#include <regex>

#include "BadInput.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// A launcher under `directory` (named `file`) started with `args`; the Java
// side sees `expectedArgs` after the command's name.
struct Place {
    const char* name;
    std::string directory;
    std::string file;
    std::vector<std::string> args;
    std::vector<std::string> expectedArgs;
    std::string shownDirectory;  // the directory in the command's name as main sees it
};

class BadInputPlace : public ::testing::TestWithParam<std::tuple<Platform, Place>> {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>(std::get<0>(GetParam()));
        if (!scene->ready()) GTEST_SKIP() << "not built";
        const Place& place = std::get<1>(GetParam());
        fs::create_directories(scene->ws.dir() / place.directory);
        scene->launcher = (scene->ws.dir() / place.directory / place.file).string();
        writeFile(scene->ws.dir() / "data.bin", "payload");
        writeFile(vmOptionsFileOf(scene->launcher), "-Dtest.file=1\n");
    }
    bool windows() const { return std::get<0>(GetParam()) == Platform::Windows; }

    std::unique_ptr<Scene> scene;
};

// The launcher finds its own file (twice: the tables, then the payload) and
// the runtime beside it, and main receives the arguments as they were given.
TEST_P(BadInputPlace, LauncherStartsAndArgumentsArriveIntact) {
    const Place& place = std::get<1>(GetParam());
    if (windows())
        scene->ws.makeFakeRuntime(place.directory + "/jre", "bin/client");
    else
        fs::create_directory_symlink("/usr/lib/jvm/java-17-openjdk-amd64", scene->ws.dir() / place.directory / "jre");
    ASSERT_TRUE(scene->pack("jvm.search = Bjre\n", {(scene->ws.dir() / "data.bin").string()}));
    scene->remember();
    ProcessResult r = scene->start(place.args, {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> args = scene->record.mainArgs();
    ASSERT_EQ(args.size(), 6 + place.expectedArgs.size());
    std::string shown = windows() ? windowsPath(scene->ws.dir()) + "\\" : scene->ws.dir().string() + "/";
    EXPECT_EQ(args[5], shown + place.shownDirectory + (windows() ? "\\" : "/") + place.file);
    EXPECT_EQ(std::vector<std::string>(args.begin() + 6, args.end()), place.expectedArgs);
    std::vector<std::string> added = scene->newFiles();
    ASSERT_EQ(added.size(), 2u) << ::testing::PrintToString(added);
    EXPECT_EQ(readFile(scene->ws.dir() / added[1]), "payload");
}

// The options file beside the launcher is found through the launcher's own
// path, also where that path had to take its short form.
TEST_P(BadInputPlace, OptionsFileBesideTheLauncherIsRead) {
    if (std::get<1>(GetParam()).file != "app.exe" && windows() && !wineAnsiIsUtf8())
        GTEST_SKIP() << "a launcher name outside the ANSI code page gives its options file no 8-bit name";
    ASSERT_TRUE(scene->pack(""));
    ProcessResult r = scene->start({}, {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(scene->record.property("test.file"), "1");
}

const std::string kUtf8Directory = "d\xC3\xA9-\xE4\xB8\xAD\xE6\x96\x87-\xF0\x9F\x98\x80";  // dé-中文-😀
const std::string kReplaced2 = std::string(kReplacement) + kReplacement;

const Place kLinuxPlaces[] = {
    {"Utf8",
     kUtf8Directory,
     "app",
     {"\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80", "plain"},
     {"\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80", "plain"},
     kUtf8Directory},
    // Each byte that starts no valid sequence stands for one U+FFFD.
    {"InvalidUtf8",
     "bad\xFF\xFE-dir",
     "app",
     {"\xFF\xFE", "a\x80z", "\xE4\xB8", "plain"},
     {kReplaced2, std::string("a") + kReplacement + "z", kReplaced2, "plain"},
     "bad" + kReplaced2 + "-dir"},
};

INSTANTIATE_TEST_SUITE_P(Linux, BadInputPlace,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kLinuxPlaces)),
                         caseName<Place>);

// Main's arguments and the command's name come from the UTF-16 command line:
// characters outside the ANSI code page (1252 here) arrive intact.
const std::vector<std::string> kWideArgs = {"\xC3\xA9", "\xD0\x96\xD1\x83\xD0\xBA", "\xE4\xB8\xAD\xE6\x96\x87",
                                            "\xF0\x9F\x98\x80"};                          // é Жук 中文 😀
const std::string kCyrillicAndCjk = "\xD0\x96\xD1\x83\xD0\xBA-\xE4\xB8\xAD\xE6\x96\x87";  // Жук-中文

const Place kWindowsPlaces[] = {
    {"CyrillicAndCjkDirectory", kCyrillicAndCjk, "app.exe", kWideArgs, kWideArgs, kCyrillicAndCjk},
    {"CyrillicFileName", "plain", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBB.exe", kWideArgs, kWideArgs, "plain"},  // прил.exe
    {"WesternDirectory", "Caf\xC3\xA9", "app.exe", kWideArgs, kWideArgs, "Caf\xC3\xA9"},
};

INSTANTIATE_TEST_SUITE_P(Windows, BadInputPlace,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kWindowsPlaces)),
                         caseName<Place>);

// The own path the 8-bit file functions get: the long form where the ANSI
// code page can write it, else the short form, never a lossy '?' form.
class BadInputOwnPath : public BadInputPlace {};

TEST_P(BadInputOwnPath, ModuleNameIsAPathTheAnsiFunctionsOpen) {
    const Place& place = std::get<1>(GetParam());
    ASSERT_TRUE(scene->pack(""));
    ProcessResult r = scene->start({});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string moduleName = scene->record.property("zelto.moduleName");
    if (wineAnsiIsUtf8()) {  // every name has its long form in UTF-8
        EXPECT_EQ(moduleName, windowsPath(scene->ws.dir()) + "\\" + place.directory + "\\" + place.file);
        return;
    }
    bool ansi = place.directory == "Caf\xC3\xA9";
    if (ansi) {
        EXPECT_EQ(moduleName, windowsPath(scene->ws.dir()) + "\\Caf\xE9\\app.exe");  // é in code page 1252
        return;
    }
    EXPECT_TRUE(std::regex_match(moduleName, std::regex("Z:\\\\[\\x20-\\x3e\\x40-\\x7e]+\\.(exe|EXE)"))) << moduleName;
}

INSTANTIATE_TEST_SUITE_P(Windows, BadInputOwnPath,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kWindowsPlaces)),
                         caseName<Place>);

}  // namespace
}  // namespace e2e
