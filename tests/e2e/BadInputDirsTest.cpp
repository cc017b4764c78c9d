// Directories a start cannot use: a temporary directory that is missing, a
// file, locked or (on Windows) named outside the ANSI code page, so that the
// fallback chain decides; none usable at all; and a launcher directory or
// version cache that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "BadInput.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

enum class TempKind { Missing, RegularFile, Locked, Named };

struct TempCase {
    const char* name;
    TempKind kind;
    std::string directoryName;
    bool usedAsIs;  // else the first fallback takes the extraction
};

std::set<std::string> extractionDirectories(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename();
        if (std::regex_match(name, std::regex("zto.*\\.tmp_dir[0-9]+"))) names.insert(name);
    }
    return names;
}

std::set<std::string> probesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("zto_w_testdir", 0) == 0) names.insert(entry.path().filename());
    return names;
}

class BadInputTempDir : public ::testing::TestWithParam<std::tuple<Platform, TempCase>> {
protected:
    fs::path fallback(const Scene& scene) const {
        if (scene.ws.platform() == Platform::Windows) return scene.ws.hostPath("C:\\windows\\temp");
        return "/tmp/zelto-" + std::to_string(geteuid());
    }
    // Makes the directory of the case; an empty path when the case cannot be made here.
    fs::path prepare(const Scene& scene, const TempCase& row) const {
        fs::path dir = scene.ws.dir() / row.directoryName;
        if (row.kind == TempKind::RegularFile) writeFile(dir, "not a directory");
        if (row.kind == TempKind::Named || row.kind == TempKind::Locked) fs::create_directory(dir);
        if (row.kind == TempKind::Locked) fs::permissions(dir, fs::perms::none);
        return dir;
    }
};

TEST_P(BadInputTempDir, FallbackChainTakesTheExtraction) {
    auto [platform, row] = GetParam();
    Scene scene(platform);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    if (row.kind == TempKind::Locked && !permissionsCanBeEnforced()) GTEST_SKIP() << "permissions not enforceable";
    writeFile(scene.ws.dir() / "data.bin", "payload");
    ASSERT_TRUE(scene.pack("", {(scene.ws.dir() / "data.bin").string()}));
    fs::path dir = prepare(scene, row);
    std::set<std::string> probesBefore = probesIn(fallback(scene));
    std::string variable = platform == Platform::Windows ? "TMP" : "TMPDIR";
    std::string value = platform == Platform::Windows ? windowsPath(dir) : dir.string();
    ProcessResult r = runUnprivileged(scene.ws, scene.launcher, {}, scene.record.environment({{variable, value}}));
    std::error_code missing;
    fs::permissions(dir, fs::perms::owner_all, missing);
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (row.usedAsIs) {
        fs::path own = platform == Platform::Windows ? dir : dir / ("zelto-" + std::to_string(geteuid()));
        fs::path extraction = scene.ws.hostPath(scene.record.property("zelto.tempDir"));
        EXPECT_NE(extraction.parent_path(), fallback(scene));
        EXPECT_EQ(extractionDirectories(own), std::set<std::string>{});  // removed at the end
        EXPECT_EQ(readFile(scene.ws.kept(extraction) / "data.bin"), "payload");
        return;
    }
    // The directory the Java side was told about: other starts may use the fallback too.
    fs::path extraction = scene.ws.hostPath(scene.record.property("zelto.tempDir"));
    EXPECT_EQ(extraction.parent_path(), fallback(scene));
    EXPECT_EQ(readFile(scene.ws.kept(extraction) / "data.bin"), "payload");
    if (extraction.parent_path() == fallback(scene)) fs::remove_all(extraction);
    if (platform == Platform::Linux) {
        EXPECT_FALSE(fs::exists(fallback(scene) / ("zto_w_testdir_" + std::to_string(r.pid))));
    } else {
        // The Windows suites run one at a time; stale probes of earlier runs may have been cleared.
        for (const std::string& probe : probesIn(fallback(scene))) EXPECT_TRUE(probesBefore.count(probe)) << probe;
    }
    if (fs::is_directory(dir)) {
        EXPECT_EQ(filesBelow(dir), std::set<std::string>{});
    }
}

const TempCase kLinuxTemps[] = {
    {"Missing", TempKind::Missing, "nosuch", false},
    {"RegularFile", TempKind::RegularFile, "afile", false},
    {"WithoutPermissions", TempKind::Locked, "locked", false},
    {"Utf8Name", TempKind::Named, "t\xC3\xA9mp-\xE4\xB8\xAD", true},  // UTF-8 is the 8-bit text here
};

const TempCase kWindowsTemps[] = {
    {"Missing", TempKind::Missing, "nosuch", false},
    {"RegularFile", TempKind::RegularFile, "afile", false},
    {"WithoutPermissions", TempKind::Locked, "locked", false},
    {"CjkName", TempKind::Named, "t\xC3\xA9mp-\xE4\xB8\xAD", false},  // '?' in its ANSI long form
    {"WesternName", TempKind::Named, "t\xC3\xA9mp", true},
};

INSTANTIATE_TEST_SUITE_P(Linux, BadInputTempDir,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kLinuxTemps)),
                         caseName<TempCase>);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputTempDir,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kWindowsTemps)),
                         caseName<TempCase>);

// With /tmp and /var/tmp read-only as well (a private mount namespace), no
// temporary directory is left: message 1015.
TEST(BadInputTempDirOnLinux, NoUsableTemporaryDirectoryEndsWith1015) {
    Scene scene(Platform::Linux);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    if (geteuid() != 0 || runProcess({"/usr/bin/unshare", "-m", "/bin/true"}, {}).exitCode != 0)
        GTEST_SKIP() << "no private mount namespace here";
    writeFile(scene.ws.dir() / "data.bin", "payload");
    ASSERT_TRUE(scene.pack("", {(scene.ws.dir() / "data.bin").string()}));
    // The home directory's cache, the last place, cannot be made either.
    LaunchCommand launch = scene.ws.command(scene.launcher, {},
                                            {{"TMPDIR", (scene.ws.dir() / "nosuch").string()},
                                             {"HOME", (scene.ws.dir() / "nosuch").string()},
                                             {"XDG_CACHE_HOME", ""}});
    const char* readOnly =
        "for d in /tmp /var/tmp; do [ -d $d ] || continue; mount --bind $d $d && mount -o remount,bind,ro $d || exit "
        "99; "
        "done; exec \"$@\"";
    launch.argv.insert(launch.argv.begin(), {"/usr/bin/unshare", "-m", "/bin/sh", "-c", readOnly, "sh"});
    scene.remember();
    ProcessResult r = runProcess(launch.argv, launch.environment);
    expectNoCrash(r);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No temporary directory\n");
    EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
}

// Nothing is written beside the launcher: a read-only launcher directory
// with its options file starts normally and stays as it was.
class BadInputReadOnly : public ::testing::TestWithParam<Platform> {};

TEST_P(BadInputReadOnly, LauncherDirectoryIsOnlyRead) {
    Scene scene(GetParam());
    if (!scene.ready()) GTEST_SKIP() << "not built";
    if (!permissionsCanBeEnforced()) GTEST_SKIP() << "permissions not enforceable";
    fs::path dir = scene.ws.dir() / "ro";
    fs::create_directory(dir);
    scene.launcher = (dir / fs::path(scene.launcher).filename()).string();
    writeFile(scene.ws.dir() / "data.bin", "payload");
    writeFile(vmOptionsFileOf(scene.launcher), "-Dtest.file=1\n");
    ASSERT_TRUE(scene.pack("single.instance = 1\n", {(scene.ws.dir() / "data.bin").string()}));
    std::set<std::string> before = filesBelow(dir);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    ProcessResult r =
        runUnprivileged(scene.ws, scene.launcher, {"x"}, scene.record.environment({{"ZELTO_LOG", "yes"}}));
    fs::permissions(dir, fs::perms::owner_all);
    expectNoCrash(r);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(scene.record.property("test.file"), "1");
    EXPECT_EQ(filesBelow(dir), before);
}

std::string platformParamName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

INSTANTIATE_TEST_SUITE_P(Linux, BadInputReadOnly, ::testing::Values(Platform::Linux), platformParamName);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputReadOnly, ::testing::Values(Platform::Windows), platformParamName);

// The version cache cannot be written: the check still decides and the start goes on.
TEST(BadInputReadOnlyOnLinux, VersionCacheThatCannotBeWrittenIsPassedOver) {
    Scene scene(Platform::Linux);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    if (!permissionsCanBeEnforced()) GTEST_SKIP() << "permissions not enforceable";
    ASSERT_TRUE(scene.pack(""));
    fs::path config = scene.ws.dir() / "roconfig";
    fs::create_directory(config);
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_exec);
    scene.remember();
    ProcessResult r = runUnprivileged(scene.ws, scene.launcher, {"x"},
                                      scene.record.environment({{"XDG_CONFIG_HOME", config.string()}}));
    fs::permissions(config, fs::perms::owner_all);
    expectNoCrash(r);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> args = scene.record.mainArgs();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), "x");
    EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
