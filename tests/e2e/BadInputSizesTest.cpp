// Values far beyond 8 kB working buffers on both platforms: 100 kB
// configuration values, path lists with thousands of entries and a 1 MB line
// in the options file. Each reaches the VM whole or ends with its message.
#include <gtest/gtest.h>

#include <regex>

#include "BadInput.h"

namespace e2e {
namespace {

// Letters cycle a to z: index 0 is 'a', 25 is 'z', 26 is 'a' again.
std::string repeatedLetters(size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// 100 * 1024 = 102400 characters.
const std::string kLong = repeatedLetters(100 * 1024);

// The replacement is a regex format string, but kLong holds only letters, so it is inserted
// literally: "A1@" becomes "A1" followed by kLong.
std::string withLong(const std::string& text) { return std::regex_replace(text, std::regex("@"), kLong); }

// '@' in a row stands for the 100 kB text.
struct Overlong {
    const char* name;
    std::string config;
    // Whether data.bin is packed as an included file.
    bool payload;
    int exitCode;
    // Empty means standard error must be empty; otherwise '@' is expanded and the platform's line
    // end is appended before comparing.
    std::string message;   // standard error without its line end
    int mainArg;           // the argument of main that is the long text, or -1
    const char* property;  // the system property whose value is the long text, or nullptr
};

class BadInputOverlong : public ::testing::TestWithParam<std::tuple<Platform, Overlong>> {};

TEST_P(BadInputOverlong, ArrivesWholeOrEndsWithItsMessage) {
    auto [platform, row] = GetParam();
    Scene scene(platform);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    writeFile(scene.ws.dir() / "data.bin", "data");
    std::vector<std::string> files;
    if (row.payload) files.push_back((scene.ws.dir() / "data.bin").string());
    // remember() comes after pack, so the built launcher and its inputs do not count as new files.
    ASSERT_TRUE(scene.pack(withLong(row.config) + "\n", files));
    scene.remember();
    ProcessResult r = scene.start({});
    expectNoCrash(r);
    EXPECT_EQ(r.exitCode, row.exitCode);
    EXPECT_EQ(r.err, row.message.empty() ? "" : withLong(row.message) + scene.nl());
    if (row.mainArg >= 0) {
        std::vector<std::string> args = scene.record.mainArgs();
        // ASSERT first, so the index below is in range.
        ASSERT_GT(args.size(), static_cast<size_t>(row.mainArg));
        EXPECT_EQ(args[row.mainArg], kLong);
    }
    if (row.property) {
        EXPECT_EQ(scene.record.property(row.property), kLong);
    }
    EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
}

const Overlong kOverlong[] = {
    {"MainClass", "main.class = @", false, 0, "", 1, nullptr},
    {"VmOption", "vm.options = -Dtest.long=@", false, 0, "", -1, "test.long"},
    {"ApplicationArgument", "app.arguments = @", false, 0, "", 6, nullptr},
    {"MessageText", "message.1016 = @\njvm.search = Bnowhere", false, 83, "@", -1, nullptr},
    {"DetailOfAMessage", "classpath = A1@", false, 1, "Missing @", -1, nullptr},
    {"IncludedFileName", "files.names = @", true, 1, "Cannot prepare: 11", -1, nullptr},
    {"SearchDirectory", "jvm.search = B@", false, 83, "No Java 64", -1, nullptr},
    {"WorkingDirectory", "working.dir = @", false, 0, "", -1, nullptr},
    {"NativeLibraryPath", "native.library.path = ${ZELTO_EXEDIR}@", false, 0, "", -1, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Linux, BadInputOverlong,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kOverlong)),
                         caseName<Overlong>);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputOverlong,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kOverlong)),
                         caseName<Overlong>);

class BadInputLongList : public ::testing::TestWithParam<Platform> {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>(GetParam());
        if (!scene->ready()) GTEST_SKIP() << "not built";
    }
    // The launcher's directory as its class path entries begin.
    std::string launcherDirectory() const {
        return GetParam() == Platform::Linux ? scene->ws.dir().string() + "/" : windowsPath(scene->ws.dir()) + "\\";
    }
    std::string configuredSearch() const {
        std::smatch search;
        std::string config = scene->ws.runtimeConfig();
        // The value of the scene's own jvm.search line, up to its line end, or empty when there is
        // none.
        return std::regex_search(config, search, std::regex("jvm\\.search = ([^\n]*)")) ? search[1].str() : "";
    }

    std::unique_ptr<Scene> scene;
};

TEST_P(BadInputLongList, FiveThousandClassPathEntriesArriveInOrder) {
    // On Linux the test application's jar comes first so main can run; the "A0" entries resolve
    // against the launcher directory, e.g. "A0missing/0.jar;" becomes launcherDirectory() +
    // "missing/0.jar".
    std::string entries = GetParam() == Platform::Linux ? std::string("A1") + ZELTO_TEST_APP_JAR + ";" : "";
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        entries += "A0missing/" + std::to_string(i) + ".jar;";
        expected.push_back(launcherDirectory() + "missing/" + std::to_string(i) + ".jar");
    }
    ASSERT_TRUE(scene->pack("classpath = " + entries + "\n"));
    ProcessResult r = scene->start({});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> missing;
    // Only entries containing "missing/" are compared, so the other class path entries do not
    // affect the order check.
    for (const std::string& entry : scene->record.classPath())
        if (entry.find("missing/") != std::string::npos) missing.push_back(entry);
    EXPECT_EQ(missing, expected);
}

TEST_P(BadInputLongList, ThreeThousandSearchEntriesBeforeTheRuntime) {
    std::string search;
    for (int i = 0; i < 3000; ++i) search += "Bnowhere" + std::to_string(i) + ";";
    // The configured search is appended after the 3000 missing directories, so the runtime is
    // found only at the end of the list.
    ASSERT_TRUE(scene->pack("jvm.search = " + search + configuredSearch() + "\n"));
    scene->remember();
    ProcessResult r = scene->start({"last"});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> args = scene->record.mainArgs();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), "last");
    EXPECT_EQ(scene->newFiles(), std::vector<std::string>{});
}

// One line is one option however long; a comment line stays a comment.
TEST_P(BadInputLongList, MegabyteLineInTheOptionsFileIsOneOption) {
    std::string huge = repeatedLetters(1024 * 1024);
    writeFile(vmOptionsFileOf(scene->launcher),
              "-Dtest.huge=" + huge + "\n#" + huge + " -Dtest.comment=1\n  -Dtest.after=1  \r\n");
    ASSERT_TRUE(scene->pack(""));
    scene->remember();
    ProcessResult r = scene->start({});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    // EXPECT_TRUE is used so a failure prints the short message instead of two megabyte values.
    EXPECT_TRUE(scene->record.property("test.huge") == huge) << "the megabyte option did not arrive whole";
    EXPECT_EQ(scene->record.property("test.comment"), "<absent>");
    EXPECT_EQ(scene->record.property("test.after"), "1");
    EXPECT_EQ(scene->newFiles(), std::vector<std::string>{});
}

std::string platformParamName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

INSTANTIATE_TEST_SUITE_P(Linux, BadInputLongList, ::testing::Values(Platform::Linux), platformParamName);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputLongList, ::testing::Values(Platform::Windows), platformParamName);

}  // namespace
}  // namespace e2e
