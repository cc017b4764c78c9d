// Faults around a start: extraction killed midway or stopped by a write
// failure, and a damaged per-user registry store on Linux.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <thread>

#include "HandOverFormat.h"
#include "Harness.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kHangGuardSeconds = 120;
const char kMessages[] = "message.1009 = Cannot prepare the application: {0}\n";

// Bytes that differ from block to block, so a misplaced or missing block shows.
std::string patternBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093 + i / 1048573) & 0xFF);
    return bytes;
}

// Polls until `done` holds; false when the hang guard ran out first.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    return pollUntil(done, kHangGuardSeconds, step);
}

class Fault : public PlatformWorkspaceFixture {
protected:
    bool windows() const { return GetParam() == Platform::Windows; }
    std::string nl() const { return windows() ? "\r\n" : "\n"; }

    // Packs a launcher carrying the files, in this order.
    std::string packWith(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::string> extra;
        for (const auto& [name, bytes] : files) {
            writeFile(ws->dir() / name, bytes);
            extra.push_back("--file");
            extra.push_back((ws->dir() / name).string());
        }
        std::string launcher = ws->launcherName("app");
        ProcessResult packed =
            ws->pack(std::string("app.type = 2\n") + kMessages + ws->runtimeConfig(), launcher, extra);
        EXPECT_EQ(packed.exitCode, 0) << packed.err;
        return launcher;
    }

    // The launcher temp directories in the temporary directory.
    std::set<std::string> extractionDirs() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(ws->launcherTempDir()))
            if (std::regex_match(entry.path().filename().string(), std::regex("zto.*\\.tmp_dir[0-9]+")))
                names.insert(entry.path().filename());
        return names;
    }
    // Everything but the logs in the temporary directory.
    std::set<std::string> leftInTmp() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(ws->launcherTempDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) != 0) names.insert(entry.path().filename());
        return names;
    }
    std::string log() const {
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return {};
    }

    // Size of `name` in the one launcher temp directory being filled, or 0.
    uintmax_t sizeInProgress(const std::string& name) const {
        std::error_code ignored;
        for (const std::string& dir : extractionDirs()) {
            uintmax_t size = fs::file_size(ws->launcherTempDir() / dir / name, ignored);
            if (!ignored && size > 0) return size;
        }
        return 0;
    }
};

std::string paramName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

// Killed while it copies a big file: the directory stays behind half filled;
// the next start takes a fresh one and extracts everything.
TEST_P(Fault, ExtractionKilledMidwayDoesNotTripTheNextStart) {
    const std::string big = patternBytes(size_t{64} << 20);
    std::string launcher = packWith({{"big.bin", big}, {"tail.jar", "tail archive"}});
    std::string killedDir;
    // A start that has copied everything before it is seen is not killed midway: try again.
    for (int attempt = 0; attempt < 5 && killedDir.empty(); ++attempt) {
        std::set<std::string> before = extractionDirs();
        LaunchCommand start = ws->command(launcher, {});
        BackgroundProcess process(start.argv, start.environment);
        bool copying = eventually([&] { return sizeInProgress("big.bin") > 0 || process.finished(); },
                                  std::chrono::milliseconds(1));
        process.kill();  // the whole process group, launcher included, with SIGKILL
        process.wait(kHangGuardSeconds);
        ASSERT_TRUE(copying) << "the extraction never began";
        ASSERT_TRUE(eventually([&] { return processesNaming(ws->dir().filename()).empty(); }))
            << "the launcher outlived the kill";
        for (const std::string& dir : extractionDirs()) {
            if (before.count(dir)) continue;
            uintmax_t size = fs::file_size(ws->launcherTempDir() / dir / "big.bin");
            if (size < big.size()) killedDir = dir;
        }
    }
    ASSERT_FALSE(killedDir.empty()) << "every start finished its copy before it could be killed";
    EXPECT_FALSE(fs::exists(ws->launcherTempDir() / killedDir / "tail.jar"));

    ProcessResult next = ws->run(launcher, {});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    // The next start's own directory, as its Java side kept it (the launcher removes it at the end).
    std::vector<fs::path> fresh;
    for (const auto& entry : fs::directory_iterator(ws->keptTempDir())) fresh.push_back(entry.path());
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_TRUE(readFile(fresh[0] / "big.bin") == big) << "the extracted bytes differ";
    EXPECT_EQ(readFile(fresh[0] / "tail.jar"), "tail archive");
}

// A file-size limit makes a write fail midway (SIGXFSZ ignored, so the write
// reports EFBIG); under Wine the launcher's process inherits the limit too.
TEST_P(Fault, WriteFailureDuringExtractionCleansUpAndEndsWith16) {
    constexpr int kLimitKiB = 1024;
    std::string launcher = packWith({{"a.jar", "alpha archive"}, {"big.bin", patternBytes(size_t{4} << 20)}});
    // The Wine server must not start under the limit: it saves the registry.
    if (windows()) runProcess({std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh", "cmd", "/c", "exit"}, {});
    LaunchCommand start = ws->command(launcher, {}, {{"ZELTO_LOG", "yes"}});
    std::vector<std::string> argv = {
        "/bin/bash", "-c", "trap '' XFSZ; ulimit -f " + std::to_string(kLimitKiB) + " && exec \"$@\"", "bash"};
    argv.insert(argv.end(), start.argv.begin(), start.argv.end());
    ProcessResult r = runProcess(argv, start.environment);

    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.substr(0, r.err.find(nl())), "Cannot prepare the application: 16") << r.err;
    EXPECT_EQ(leftInTmp(), std::set<std::string>{});
    std::string text = log();
    EXPECT_NE(text.find("ERROR: WriteFile failed "), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR: Failed to extract "), std::string::npos) << text;
    EXPECT_EQ(text.find("extracting files done"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Linux, Fault, ::testing::Values(Platform::Linux), paramName);
INSTANTIATE_TEST_SUITE_P(Windows, Fault, ::testing::Values(Platform::Windows), paramName);

// A value file of the Linux registry store as a crash, a full disk or another
// program may leave it.
struct StoreDamage {
    const char* name;
    std::function<std::string(const std::string& intact)> damage;
};

const StoreDamage kStoreDamages[] = {
    {"Empty", [](const std::string&) { return std::string(); }},
    {"TornHeader", [](const std::string& intact) { return intact.substr(0, 7); }},
    {"HeaderOnly", [](const std::string& intact) { return intact.substr(0, intact.find('\n') + 1); }},
    {"TornData", [](const std::string& intact) { return intact.substr(0, intact.size() - 1); }},
    {"TrailingBytes", [](const std::string& intact) { return intact + "\n\n"; }},
    {"Garbage", [](const std::string&) { return std::string("\177ELF\2\1\1\0garbage\377\376", 17); }},
};

// Starts of a single-instance launcher on the real JDK with a scratch store.
class LinuxDamagedStore : public LinuxWorkspaceFixture {
protected:
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        ProcessResult packed = ws->pack("app.type = 2\nsingle.instance = 1\n" + ws->runtimeConfig(), launcher);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    fs::path record(const std::string& name) const { return ws->dir() / (name + ".txt"); }
    // Each start's log in a directory of its own, so that it can be told apart.
    LaunchCommand command(const std::string& name, const std::vector<std::string>& args, const std::string& main) {
        fs::path tmp = ws->dir() / ("tmp-" + name);
        fs::create_directories(tmp);
        return ws->command(launcher, args,
                           {{"ZELTO_LOG", "yes"},
                            {"TMPDIR", tmp.string()},
                            {"ZELTO_TEST_RECORD", record(name).string()},
                            {"ZELTO_TEST_MAIN", main}});
    }
    ProcessResult start(const std::string& name) {
        LaunchCommand launch = command(name, {}, "");
        return runProcess(launch.argv, launch.environment);
    }
    std::string logText(const std::string& name) const {
        for (const auto& entry : fs::directory_iterator(ws->dir() / ("tmp-" + name)))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return {};
    }
    // The process id the Java side of a start saw.
    uint32_t pidOf(const std::string& name) const {
        std::smatch match;
        std::string text = readFile(record(name));
        return std::regex_search(text, match, std::regex("\npid: (\\d+)\n")) ? std::stoul(match[1].str()) : 0;
    }

    fs::path keyDirectory(const std::string& key) const {
        return ws->dir() / "config/zelto/registry/SOFTWARE/quillmarsh/zelto" / key;
    }
    // The version cache entry of the one runtime checked.
    fs::path cacheValue(const std::string& value) const {
        fs::path entry;
        for (const auto& dir : fs::directory_iterator(keyDirectory("jvms"))) entry = dir.path();
        return entry / ("=" + value);
    }
    fs::path pidValue() const {
        return keyDirectory("pids") / ("=" + std::regex_replace(launcher, std::regex("/"), "%2F"));
    }
    static std::string pidFile(uint32_t pid) {
        std::string bytes = "ZREG1 4 4\n";
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((pid >> (8 * i)) & 0xFF);
        return bytes;
    }
};

class DamagedVersionCache : public LinuxDamagedStore,
                            public ::testing::WithParamInterface<std::tuple<StoreDamage, const char*>> {};

TEST_P(DamagedVersionCache, IsRunAgainAndRewritten) {
    auto [damage, value] = GetParam();
    ASSERT_EQ(start("first").exitCode, 0);
    fs::path file = cacheValue(value);
    std::string intact = readFile(file);
    ASSERT_FALSE(intact.empty()) << file;
    writeFile(file, damage.damage(intact));

    ProcessResult damaged = start("damaged");
    ASSERT_EQ(damaged.exitCode, 0) << damaged.err;
    EXPECT_NE(readFile(record("damaged")).find("main done"), std::string::npos);
    EXPECT_NE(logText("damaged").find("got version from execution 17."), std::string::npos) << logText("damaged");
    EXPECT_EQ(readFile(file), intact);
}

INSTANTIATE_TEST_SUITE_P(Linux, DamagedVersionCache,
                         ::testing::Combine(::testing::ValuesIn(kStoreDamages),
                                            ::testing::Values("LastWriteTime", "Version")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param);
                         });

class DamagedPidRecord : public LinuxDamagedStore, public ::testing::WithParamInterface<StoreDamage> {};

// A second start reads a damaged record as none (process id 0); the next
// first start writes a sound one.
TEST_P(DamagedPidRecord, ReadsAsNoneAndIsRewritten) {
    fs::path release = ws->dir() / "release";
    LaunchCommand first = command("first", {}, "wait:" + release.string());
    BackgroundProcess running(first.argv, first.environment);
    ASSERT_TRUE(eventually([&] { return pidOf("first") != 0 || running.finished(); }));
    ASSERT_EQ(readFile(pidValue()), pidFile(pidOf("first")));
    writeFile(pidValue(), GetParam().damage(readFile(pidValue())));

    LaunchCommand second = command("second", {"z"}, "");
    BackgroundProcess handingOver(second.argv, second.environment);
    fs::path commFile = ws->dir() / "run" / "zelto" / "zto_p0.tmp";  // the private lock directory
    // The arguments' line, then the directory the start was made in (the test's own), then the exact records.
    std::string expected = handOverFileBytes("z", {"z"}, fs::current_path().string());
    std::string handedOver;
    ASSERT_TRUE(eventually([&] {
        handedOver = readFile(commFile);
        return handedOver.size() == expected.size() || handingOver.finished();
    })) << logText("second");
    fs::remove(commFile);
    EXPECT_EQ(handedOver, expected);
    EXPECT_EQ(handingOver.wait(kHangGuardSeconds).exitCode, 0);
    EXPECT_NE(logText("second").find("other pid 0\n"), std::string::npos) << logText("second");

    writeFile(release, "");
    EXPECT_EQ(running.wait(kHangGuardSeconds).exitCode, 0);
    ASSERT_EQ(start("next").exitCode, 0);
    EXPECT_EQ(readFile(pidValue()), pidFile(pidOf("next")));
}

INSTANTIATE_TEST_SUITE_P(Linux, DamagedPidRecord, ::testing::ValuesIn(kStoreDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
