// Included files: extraction into a fresh launcher temp directory, mismatched
// counts and names, failures that leave nothing behind, concurrent starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <regex>
#include <set>

#include "Harness.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

// Message 1009 carries the extraction error number onto standard error, as in "Cannot prepare the
// application: 11"; message 1015 gives the text for a missing temporary directory.
const char kMessages[] =
    "message.1009 = Cannot prepare the application: {0}\n"
    "message.1015 = No temporary directory\n";

// Runs once per Platform; SetUp writes the three bundled sources: a small text archive, an empty
// file and a 70000-byte binary.
class Extraction : public PlatformWorkspaceFixture {
protected:
    void SetUp() override {
        PlatformWorkspaceFixture::SetUp();
        // When the base SetUp skipped the test, no files are prepared.
        if (IsSkipped()) return;
        binary.resize(70000);
        // Each byte depends on its position, so content that is shifted or cut short differs from
        // the expected one; e.g. i = 251 gives (1757 + 1) & 0xFF = 222.
        for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        writeFile(ws->dir() / "a.jar", "alpha archive");
        writeFile(ws->dir() / "empty.txt", "");
        writeFile(ws->dir() / "c.zip", binary);
    }
    // Expected log and error texts are built with nl() because the Windows launcher ends its lines
    // with CRLF.
    std::string nl() const { return GetParam() == Platform::Windows ? "\r\n" : "\n"; }

    // Packs a launcher with the three files and extra settings.
    std::string packWith(const std::vector<std::string>& settings) {
        std::string launcher = ws->launcherName("app");
        std::vector<std::string> extra;
        // The files are added in this order, which gives the stored names "a.jar;empty.txt;c.zip"
        // that rewriteNarrow later searches for.
        for (const char* name : {"a.jar", "empty.txt", "c.zip"}) {
            extra.push_back("--file");
            extra.push_back((ws->dir() / name).string());
        }
        for (const std::string& setting : settings) {
            extra.push_back("--set");
            extra.push_back(setting);
        }
        // Each launcher gets app.type 2, the messages and the platform's runtime settings; the
        // --set pairs come after the --file pairs.
        ProcessResult packed =
            ws->pack(std::string("app.type = 2\n") + kMessages + ws->runtimeConfig(), launcher, extra);
        EXPECT_EQ(packed.exitCode, 0) << packed.err;
        return launcher;
    }

    // Everything the launcher left in its temporary directory, by name.
    std::set<std::string> leftInTmp() const {
        std::set<std::string> names;
        // Names starting with tvk_nlog_ are the launcher's log files and are skipped, so an empty
        // set means nothing else stayed behind.
        for (const auto& entry : std::filesystem::directory_iterator(ws->launcherTempDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) != 0) names.insert(entry.path().filename());
        return names;
    }

    // The launcher temp directories the starts made, as the Java side kept them (the launcher removes its own once
    // the VM is over).
    std::set<std::string> keptDirs() const {
        std::set<std::string> names;
        // With no kept directory at all, the result is an empty set and callers count zero starts.
        if (!std::filesystem::exists(ws->keptTempDir())) return names;
        for (const auto& entry : std::filesystem::directory_iterator(ws->keptTempDir()))
            names.insert(entry.path().filename());
        return names;
    }

    // Requires the launcher temp area to be empty and exactly one kept directory named like
    // zto…tmp_dirN; an empty path is returned when the count is not one.
    std::filesystem::path onlyExtractionDir() const {
        EXPECT_TRUE(leftInTmp().empty());
        std::set<std::string> left = keptDirs();
        EXPECT_EQ(left.size(), 1u);
        if (left.size() != 1) return {};
        EXPECT_TRUE(std::regex_match(*left.begin(), std::regex("zto.*\\.tmp_dir[0-9]+"))) << *left.begin();
        return ws->keptTempDir() / *left.begin();
    }

    // The included files found, without the launcher's own in-use file.
    static std::set<std::string> filesIn(const std::filesystem::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename() != "zelto.lock") names.insert(entry.path().filename());
        return names;
    }

    std::string binary;
};

TEST_P(Extraction, SeveralRecordsIncludingAnEmptyOne) {
    ProcessResult r = ws->run(packWith({}), {}, {{"ZELTO_LOG", "yes"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::filesystem::path dir = onlyExtractionDir();
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"a.jar", "c.zip"}));  // size 0 creates nothing
    EXPECT_EQ(readFile(dir / "a.jar"), "alpha archive");
    EXPECT_EQ(readFile(dir / "c.zip"), binary);

    // If several log files match, the last one read is the one checked.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
        if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) log = readFile(entry.path());
    // Three markers in order: the count line, a zero-size record, and the 70000-byte record
    // directly followed by "extracting files done".
    EXPECT_NE(log.find("extracting files" + nl() + "Included files: 3" + nl()), std::string::npos) << log;
    EXPECT_NE(log.find("(size: 0)" + nl()), std::string::npos) << log;
    EXPECT_NE(log.find("(size: 70000)" + nl() + "extracting files done" + nl()), std::string::npos) << log;
}

// files lists the names expected in the kept directory.
struct Mismatch {
    const char* name;
    std::vector<std::string> settings;
    std::set<std::string> files;        // empty: no directory at all
    const char* storedNames = nullptr;  // names the builder refuses, written over key 2003 after packing
};

// Replaces the text of narrow key `key` in a packed launcher; the block is read in order, so its length may change.
void rewriteNarrow(const std::string& launcher, int32_t key, const std::string& from, const std::string& to) {
    std::string image = readFile(launcher);
    // Searching for the whole encoded entry from the end finds its last occurrence; the ASSERT
    // ends the helper early when the entry is not found.
    size_t at = image.rfind(narrowEntry(key, from));
    ASSERT_NE(at, std::string::npos);
    writeFile(launcher, image.replace(at, narrowEntry(key, from).size(), narrowEntry(key, to)));
}

class ExtractionMismatch : public ::testing::TestWithParam<std::tuple<Platform, Mismatch>> {};

TEST_P(ExtractionMismatch, FollowsTheShorterOfCountAndNames) {
    // Not a fixture: each case makes its own Workspace for the given platform.
    auto [platform, mismatch] = GetParam();
    Workspace ws(platform);
    if (ws.templatePath().empty()) GTEST_SKIP();
    writeFile(ws.dir() / "a.jar", "A");
    // b.jar is empty, so it never produces a file, although its record is still read.
    writeFile(ws.dir() / "b.jar", "");
    writeFile(ws.dir() / "c.jar", "C");
    std::vector<std::string> extra;
    for (const char* name : {"a.jar", "b.jar", "c.jar"}) {
        extra.push_back("--file");
        extra.push_back((ws.dir() / name).string());
    }
    for (const std::string& setting : mismatch.settings) {
        extra.push_back("--set");
        extra.push_back(setting);
    }
    std::string launcher = ws.launcherName("app");
    ASSERT_EQ(ws.pack("app.type = 2\n" + ws.runtimeConfig(), launcher, extra).exitCode, 0);
    // Only EmptyNamesAreSkipped rewrites the names, because the builder refuses
    // ";a.jar;;b.jar;c.jar" when packing.
    if (mismatch.storedNames) rewriteNarrow(launcher, 2003, "a.jar;b.jar;c.jar", mismatch.storedNames);
    ProcessResult r = ws.run(launcher, {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> found;
    int dirs = 0;
    // The launcher removes its own directories, so the files are looked for only in the
    // directories that the Java side kept.
    EXPECT_EQ(launcherTempDirectoriesBelow(ws.tmpDir()), std::vector<std::string>{});
    if (std::filesystem::exists(ws.keptTempDir()))
        for (const auto& entry : std::filesystem::directory_iterator(ws.keptTempDir())) {
            ++dirs;
            for (const auto& file : std::filesystem::directory_iterator(entry.path()))
                if (file.path().filename() != "zelto.lock") found.insert(file.path().filename());
        }
    EXPECT_EQ(found, mismatch.files);
    // Only the single setting "files.count=0" expects no directory; all other cases expect one.
    EXPECT_EQ(dirs, mismatch.settings.size() == 1 && mismatch.settings[0] == "files.count=0" ? 0 : 1);
}

// With CountThreeWithTwoNames, three records meet two names and the shorter wins: a.jar is
// written, empty b.jar gives no file, and c.jar is never named.
const Mismatch kMismatches[] = {
    {"CountZeroWithNames", {"files.count=0"}, {}},
    {"CountTwoWithThreeNames", {"files.count=2"}, {"a.jar"}},  // b.jar is empty: no file, but its record is read
    {"CountThreeWithTwoNames", {"files.names=a.jar;b.jar"}, {"a.jar"}},
    {"EmptyNamesAreSkipped", {}, {"a.jar", "c.jar"}, ";a.jar;;b.jar;c.jar"},
};

INSTANTIATE_TEST_SUITE_P(Linux, ExtractionMismatch,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kMismatches)),
                         [](const auto& info) { return std::string(std::get<1>(info.param).name); });
INSTANTIATE_TEST_SUITE_P(Windows, ExtractionMismatch,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kMismatches)),
                         [](const auto& info) { return std::string(std::get<1>(info.param).name); });

// c.zip is renamed into a directory that does not exist, so writing it fails with error 11 and the
// partial extraction is removed.
TEST_P(Extraction, NameWithMissingDirectoryEndsWith11AndLeavesNothing) {
    std::string separator = GetParam() == Platform::Windows ? "\\" : "/";
    std::string launcher = packWith({});
    rewriteNarrow(launcher, 2003, "a.jar;empty.txt;c.zip", "a.jar;empty.txt;missing" + separator + "c.zip");
    ProcessResult r = ws->run(launcher, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot prepare the application: 11" + nl());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_P(Extraction, RecordLongerThanTheFileEndsWith16AndLeavesNothing) {
    std::string launcher = packWith({});
    std::string bytes = readFile(launcher);
    // Cutting 1000 bytes off the end leaves a record longer than what remains of the file, which
    // ends the start with error 16.
    writeFile(launcher, bytes.substr(0, bytes.size() - 1000));
    ProcessResult r = ws->run(launcher, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot prepare the application: 16" + nl());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_P(Extraction, MissingRecordEndsWithReadLongAndLeavesNothing) {
    // Four files announced with only three records: reading the fourth fails, and the output is
    // the internal readLong error rather than message 1009.
    std::string launcher = packWith({"files.count=4", "files.names=a.jar;empty.txt;c.zip;d.jar"});
    ProcessResult r = ws->run(launcher, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Internal Error: readLong" + nl());
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_P(Extraction, UnusableTempDirectoryFallsBack) {
    // /proc takes no new directories, not even from root; the first fallback is
    // the Windows directory's temp, or /tmp.
    bool windows = GetParam() == Platform::Windows;
    // On Linux the fallback directory carries the effective user id; e.g. euid 1000 gives
    // /tmp/zelto-1000.
    std::filesystem::path fallback =
        windows ? ws->hostPath("C:\\windows\\temp") : std::filesystem::path("/tmp/zelto-" + std::to_string(geteuid()));
    auto extractionDirs = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fallback))
            if (std::regex_match(entry.path().filename().string(), std::regex("zto.*\\.tmp_dir[0-9]+")))
                names.insert(entry.path().filename());
        return names;
    };
    std::string launcher = packWith({});
    std::set<std::string> before = extractionDirs();
    // TMP on Windows and TMPDIR on Linux both point into /proc, which the launcher cannot use.
    ProcessResult r = ws->run(launcher, {}, {{windows ? "TMP" : "TMPDIR", windows ? "Z:\\proc" : "/proc"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The start extracted into the fallback (as kept by the Java side) and removed its directory there at the end.
    std::set<std::string> kept = keptDirs();
    ASSERT_EQ(kept.size(), 1u);
    // The kept directory must be new, and the fallback must hold the same directories as before,
    // so the start removed its own directory there.
    EXPECT_FALSE(before.count(*kept.begin()));
    EXPECT_EQ(extractionDirs(), before);
    EXPECT_EQ(readFile(ws->keptTempDir() / *kept.begin() / "c.zip"), binary);
}

TEST_P(Extraction, SimultaneousStartsGetTheirOwnDirectories) {
    std::string launcher = packWith({});
    std::vector<std::future<ProcessResult>> starts;
    // Six starts of the same launcher run at the same time, each on its own thread.
    for (int i = 0; i < 6; ++i) starts.push_back(std::async(std::launch::async, [&] { return ws->run(launcher, {}); }));
    for (auto& start : starts) EXPECT_EQ(start.get().exitCode, 0);
    EXPECT_TRUE(leftInTmp().empty());
    std::set<std::string> left = keptDirs();
    // One kept directory per start, each holding a complete copy of c.zip.
    EXPECT_EQ(left.size(), 6u);
    for (const std::string& name : left) EXPECT_EQ(readFile(ws->keptTempDir() / name / "c.zip"), binary) << name;
}

INSTANTIATE_TEST_SUITE_P(Linux, Extraction, ::testing::Values(Platform::Linux),
                         [](const auto& info) { return platformName(info.param); });
INSTANTIATE_TEST_SUITE_P(Windows, Extraction, ::testing::Values(Platform::Windows),
                         [](const auto& info) { return platformName(info.param); });

}  // namespace
}  // namespace e2e
