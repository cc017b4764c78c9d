// The order of the bundled archives on the class path the Windows launcher passes to the VM (under Wine, with the
// recording VM library): the order given with files.ordered = 1, sorted by name without it, per start and from the
// extraction cache alike.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class ClassPathOrderOnWindows : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        std::string fakeJava =
            envOr("ZELTO_FAKE_JAVA_EXE", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/bin/fake_java.exe");
        std::string fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/fakejvm/jvm.dll");
        if (ws->templatePath().empty() || !fs::exists(fakeJava) || !fs::exists(fakeJvm))
            GTEST_SKIP() << "Windows template or test doubles not built";
        record = ws->dir() / "record.txt";
    }

    // The archives of the recorded class path option, by file name.
    std::vector<std::string> classPathNames() const {
        std::smatch match;
        std::string text = fs::exists(record) ? readFile(record) : std::string();
        std::vector<std::string> names;
        if (!std::regex_search(text, match, std::regex("option \\d+: -Djava\\.class\\.path=(.*)\n"))) return names;
        std::string value = match[1].str();
        for (size_t at = 0; at < value.size();) {
            size_t end = value.find(';', at);
            if (end == std::string::npos) end = value.size();
            std::string entry = value.substr(at, end - at);
            names.push_back(entry.substr(entry.find_last_of('\\') + 1));
            at = end + 1;
        }
        return names;
    }

    std::unique_ptr<Workspace> ws;
    fs::path record;
};

TEST_P(ClassPathOrderOnWindows, ArchivesGoOnInTheOrderTheKeyAsksFor) {
    auto [ordered, cache] = GetParam();
    // A .zip given between two .jar files: the order given mixes them, the sorted order puts the .jar files first.
    std::vector<std::string> given = {"z-app.jar", "m-extra.zip", "a-lib.jar", "B-upper.jar"};
    std::vector<std::string> extra;
    for (const std::string& name : given) {
        writeFile(ws->dir() / name, "archive " + name);
        extra.insert(extra.end(), {"--file", (ws->dir() / name).string()});
    }
    std::string launcher = ws->launcherName("app");
    ProcessResult packed =
        ws->pack("app.type = 2\nmain.class = com.example.App\nmessage.1005 = VM failed\njvm.search = B" +
                     windowsPath(ws->makeFakeRuntime("jre", "bin/client")) + "\n" +
                     (ordered ? "files.ordered = 1\n" : "") + (cache ? "payload.cache = 1\n" : ""),
                 launcher, extra);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    fs::create_directories(ws->dir() / "local");
    ProcessResult r = ws->run(
        launcher, {}, {{"ZELTO_FAKEJVM_LOG", windowsPath(record)}, {"LOCALAPPDATA", windowsPath(ws->dir() / "local")}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> got = classPathNames();
    if (ordered) {
        EXPECT_EQ(got, given) << readFile(record);
    } else {
        // Every .jar before every .zip, each in the order the folder lists them (an NTFS folder sorts them; Wine's
        // listing of a Linux folder need not).
        ASSERT_EQ(got.size(), 4u) << readFile(record);
        EXPECT_EQ(got.back(), "m-extra.zip");
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end() - 1),
                  (std::set<std::string>{"a-lib.jar", "B-upper.jar", "z-app.jar"}));
    }
    EXPECT_EQ(fs::exists(ws->dir() / "local" / "zelto" / "cache"), cache);
}

INSTANTIATE_TEST_SUITE_P(Windows, ClassPathOrderOnWindows, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "OrderGiven" : "SortedByName") +
                                    (std::get<1>(info.param) ? "WithCache" : "PerStart");
                         });

}  // namespace
}  // namespace e2e
