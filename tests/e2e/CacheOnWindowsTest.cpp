// The extraction cache (payload.cache = 1) of the Windows launcher under Wine:
// the first start fills %LOCALAPPDATA%\zelto\cache, later starts use it as it is,
// a damaged entry is made anew.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <regex>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Packs a Windows launcher with payload.cache = 1 and two bundled archives, then starts it three
// times under Wine with LOCALAPPDATA pointed into the workspace, checking the single cache entry
// each start leaves. start() runs the launcher so the recording VM library writes its options to
// the record file, option() reads one option back, and entry() finds the cache entry. The steps
// depend on their order: inodes taken after the first start tell reuse from re-extraction, the
// marker's time is set back before the second start, and lib.jar is cut short before the third.
const char kMarker[] = ".zelto-complete";

// An unset variable and an empty one both give the fallback.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Yields 0 when lstat fails, so a missing file reads as inode 0; lstat looks at a link itself, not
// its target.
ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class CacheOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        std::string fakeJava =
            envOr("ZELTO_FAKE_JAVA_EXE", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/bin/fake_java.exe");
        std::string fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/fakejvm/jvm.dll");
        // Without the template or either test double the test is skipped rather than failed.
        if (ws->templatePath().empty() || !fs::exists(fakeJava) || !fs::exists(fakeJvm))
            GTEST_SKIP() << "Windows template or test doubles not built";
        record = ws->dir() / "record.txt";
        launcher = ws->launcherName("app");
        writeFile(ws->dir() / "app.jar", "the application's archive");
        writeFile(ws->dir() / "lib.jar", std::string(50000, 'l'));
        std::string runtime = windowsPath(ws->makeFakeRuntime("jre", "bin/client"));
        ProcessResult packed = ws->pack(
            "app.type = 2\nmain.class = com.example.WinCache\nmessage.1005 = VM failed\n"
            "payload.cache = 1\njvm.search = B" +
                runtime + "\n",
            launcher, {"--file", (ws->dir() / "app.jar").string(), "--file", (ws->dir() / "lib.jar").string()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    fs::path cacheDirectory() const { return ws->dir() / "local" / "zelto" / "cache"; }

    // Removing the record first keeps option() from reading a previous start's options, and the
    // local folder must exist before LOCALAPPDATA points at it.
    ProcessResult start() {
        fs::remove(record);
        fs::create_directories(ws->dir() / "local");
        return ws->run(launcher, {},
                       {{"ZELTO_FAKEJVM_LOG", windowsPath(record)},
                        {"ZELTO_LOG", "yes"},
                        {"LOCALAPPDATA", windowsPath(ws->dir() / "local")}});
    }

    // The prefix is put into a regex as it stands, so callers escape its dots; the first matching
    // line's rest is returned, or "<absent>" when there is no record or no match.
    std::string option(const std::string& prefix) const {
        std::smatch match;
        std::string text = fs::exists(record) ? readFile(record) : std::string();
        return std::regex_search(text, match, std::regex("option \\d+: " + prefix + "(.*)\n")) ? match[1].str()
                                                                                               : "<absent>";
    }

    // Gives an empty path unless the cache folder holds exactly one item; the error_code overload
    // turns a missing folder into no items instead of an exception.
    fs::path entry() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(cacheDirectory(), error)) found.push_back(item.path());
        return found.size() == 1 ? found[0] : fs::path();
    }

    std::unique_ptr<Workspace> ws;
    fs::path record;
    std::string launcher;
};

TEST_F(CacheOnWindows, FirstStartFillsTheCacheLaterStartsUseItDamageIsRepaired) {
    ProcessResult first = start();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    fs::path cached = entry();
    ASSERT_FALSE(cached.empty());
    EXPECT_TRUE(std::regex_match(cached.filename().string(), std::regex("com\\.example\\.WinCache-[0-9a-f]{32}")))
        << cached;
    EXPECT_TRUE(fs::is_regular_file(cached / kMarker));
    EXPECT_EQ(readFile(cached / "app.jar"), "the application's archive");
    EXPECT_EQ(fs::file_size(cached / "lib.jar"), 50000u);
    std::string entryShown = windowsPath(cached);
    std::string classPath = option("-Djava\\.class\\.path=");
    EXPECT_NE(classPath.find(entryShown + "\\app.jar"), std::string::npos) << classPath;
    EXPECT_NE(classPath.find(entryShown + "\\lib.jar"), std::string::npos) << classPath;
    EXPECT_EQ(option("-Dzelto\\.payloadDir="), entryShown);
    std::string tempDir = option("-Dzelto\\.tempDir=");
    EXPECT_NE(tempDir.find("\\zto"), std::string::npos) << tempDir;
    // The bundled archives must come from the cache entry, not from the per-start temporary
    // folder.
    EXPECT_EQ(classPath.find(tempDir), std::string::npos) << "bundled files in the per-start directory";

    ino_t app = inodeOf(cached / "app.jar");
    ino_t lib = inodeOf(cached / "lib.jar");
    // Setting the marker a day back lets the check after the second start see that the start
    // touched it.
    auto used = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(cached / kMarker, used);
    ProcessResult second = start();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(entry(), cached);
    EXPECT_EQ(inodeOf(cached / "app.jar"), app) << "extracted again";
    EXPECT_EQ(inodeOf(cached / "lib.jar"), lib) << "extracted again";
    EXPECT_GT(fs::last_write_time(cached / kMarker), used) << "the use was not recorded";
    EXPECT_EQ(option("-Djava\\.class\\.path="), classPath);

    // Cutting lib.jar to 10 bytes damages the entry; a new inode for the untouched app.jar shows
    // the whole entry was made anew, not just lib.jar.
    fs::resize_file(cached / "lib.jar", 10);
    ProcessResult third = start();
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_EQ(entry(), cached);
    EXPECT_EQ(fs::file_size(cached / "lib.jar"), 50000u);
    EXPECT_TRUE(fs::is_regular_file(cached / kMarker));
    EXPECT_NE(inodeOf(cached / "app.jar"), app) << "the damaged entry was not made anew";
}

}  // namespace
}  // namespace e2e
