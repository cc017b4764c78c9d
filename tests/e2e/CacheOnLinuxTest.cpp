// The extraction cache (payload.cache = 1) of the Linux launcher on the real JDK:
// filled once, reused, repaired when damaged, never taken from someone else,
// safe against racing and killed starts, and cleared of old versions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <regex>

#include "Harness.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The JDK that jvm.search points every launcher at, and whose jar tool builds the payload
// archives; makeJar asserts that this tool ran, so the tests need a JDK at this path.
const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
// The packed main class; expectCompleteEntry expects cache entries named after it, followed by a
// dash and 32 lower-case hex digits.
const std::string kStem = "com.example.CacheApp";
// Name of the file that marks an entry complete: a half-made hidden directory lacks it, and
// fileIdsIn leaves it out because each reuse moves its modification time on.
const char kMarker[] = ".zelto-complete";

// Inode plus modification time in nanoseconds; comparing the ids taken before and after a start
// shows whether that start wrote a file anew.
struct FileId {
    ino_t inode;
    int64_t modified;
    bool operator==(const FileId& other) const { return inode == other.inode && modified == other.modified; }
};

// lstat's result is not checked, so a missing path yields a zeroed id. Since it is lstat, a link
// is identified by itself rather than by its target. Example: a time of 5 s and 250 ns gives
// modified 5000000250.
FileId idOf(const fs::path& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return {st.st_ino, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Every file of an entry but its marker (whose time each use moves on), with what shows a file made anew.
std::map<std::string, FileId> fileIdsIn(const fs::path& entry) {
    // Keyed by file name; only the entry's top level is listed, with no recursion into
    // subdirectories.
    std::map<std::string, FileId> ids;
    for (const auto& file : fs::directory_iterator(entry))
        if (file.path().filename() != kMarker) ids[file.path().filename().string()] = idOf(file.path());
    return ids;
}

// Moves the modification time back by age from now: 48 hours makes a marker look unused, and 25
// hours puts a half-made directory past the one-day limit.
void setAge(const fs::path& path, std::chrono::hours age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// Each test packs the test application with probe.jar and other.jar, then starts it with
// XDG_CACHE_HOME inside the workspace, so the cache lives at xdg/zelto/cache there.
class CacheOnLinux : public LinuxWorkspaceFixture {
protected:
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        // Returns when the base fixture skipped the test, before any file or archive is made.
        if (IsSkipped()) return;
        record = ws->dir() / "record.txt";
        fs::create_directories(ws->dir() / "payload");
        // A resource only this bundled jar holds, so its presence on the class path shows.
        makeJar("probe.jar", "CacheProbe.txt", "from the payload");
        // A second, larger archive; the "grown file" damage case adds one byte to it.
        makeJar("other.jar", "Other.txt", std::string(100000, 'x'));
    }

    // Follows XDG_CACHE_HOME from environment(): the launcher puts its cache at <xdg>/zelto/cache.
    fs::path cacheDirectory() const { return ws->dir() / "xdg" / "zelto" / "cache"; }

    // Stages the single entry in a directory of its own and runs "jar cf" with -C, so the archive
    // holds the entry at its root. The archive is written to payload/<name>. The ASSERT ends only
    // this helper, not the test.
    void makeJar(const std::string& name, const std::string& entry, const std::string& content) {
        fs::path staging = ws->dir() / ("jar-" + name);
        fs::create_directories(staging);
        writeFile(staging / entry, content);
        ProcessResult made = runProcess(
            {kJdk + "/bin/jar", "cf", (ws->dir() / "payload" / name).string(), "-C", staging.string(), entry}, {});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // The bundled files are always the test application, probe.jar and other.jar, in that order,
    // then any extra files. The cache text is appended last: the default turns caching on, and an
    // empty string leaves the key out.
    void pack(const std::string& cache = "payload.cache = 1\n", std::vector<std::string> files = {}) {
        std::vector<std::string> extra = {"--file", ZELTO_TEST_APP_JAR};
        for (const char* name : {"probe.jar", "other.jar"}) {
            extra.push_back("--file");
            extra.push_back((ws->dir() / "payload" / name).string());
        }
        for (const std::string& file : files) extra.insert(extra.end(), {"--file", file});
        ProcessResult packed = ws->pack("app.type = 2\nmain.class = " + kStem + "\nmessage.1009 = Failed {0}\n" +
                                            "jvm.search = B" + kJdk + "\n" + cache,
                                        launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    // Sends the started application's record to the file that recorded() reads back, and points
    // the cache root into the workspace.
    std::map<std::string, std::string> environment() const {
        return {{"ZELTO_TEST_RECORD", record.string()},
                {"ZELTO_TEST_LOOKUP", "CacheProbe"},
                {"ZELTO_LOG", "yes"},
                {"XDG_CACHE_HOME", (ws->dir() / "xdg").string()}};
    }

    ProcessResult start() {
        // The old record is removed first, so every read after a start sees only that start's
        // lines.
        fs::remove(record);
        return ws->run(launcher, {}, environment());
    }

    // Joins every file in the workspace temp directory whose name starts with tvk_nlog_;
    // DamagedEntryIsExtractedAgain deletes those files before the start it checks.
    std::string logText() const {
        std::string text;
        for (const auto& file : fs::directory_iterator(ws->tmpDir()))
            if (file.path().filename().string().rfind("tvk_nlog_", 0) == 0) text += readFile(file.path());
        return text;
    }
    std::string recorded() const { return fs::exists(record) ? readFile(record) : std::string(); }
    // Returns the rest of the first line that matches prefix, or "<absent>" when none does; tests
    // compare against "<absent>" to show that a property was never set.
    std::string recordedLine(const std::string& prefix) const {
        std::smatch match;
        std::string text = recorded();
        return std::regex_search(text, match, std::regex(prefix + "(.*)\n")) ? match[1].str() : "<absent>";
    }
    // Splits on every colon: "a:b" gives two elements, an empty line gives one empty element, and
    // an absent line gives the single element "<absent>".
    std::vector<std::string> classPath() const {
        std::vector<std::string> entries;
        std::string text = recordedLine("classpath: ");
        for (size_t at = 0; at <= text.size();) {
            size_t colon = text.find(':', at);
            if (colon == std::string::npos) colon = text.size();
            entries.push_back(text.substr(at, colon - at));
            at = colon + 1;
        }
        return entries;
    }
    bool probeFound() const {
        return recorded().find("lookup CacheProbe: class absent, resource found") != std::string::npos;
    }

    // The names in the cache directory, entries and hidden siblings alike.
    std::vector<std::string> cacheNames() const {
        std::vector<std::string> names;
        // The error_code overload makes a missing cache directory yield an empty list instead of
        // throwing; sorting keeps comparisons with expected vectors independent of listing order.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(cacheDirectory(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The application's one entry after a start.
    fs::path entry() const {
        std::vector<std::string> names = cacheNames();
        // Gives an empty path unless there is exactly one name, so a leftover hidden sibling or a
        // second entry makes expectCompleteEntry fail and print the listing.
        return names.size() == 1 ? cacheDirectory() / names[0] : fs::path();
    }

    // Checks the entry's name, that the marker is present, that each bundled archive has its
    // packed size, and that the directory mode is exactly owner read, write and execute. The first
    // ASSERT returns early on an empty path.
    void expectCompleteEntry(const fs::path& entry) const {
        ASSERT_FALSE(entry.empty()) << ::testing::PrintToString(cacheNames());
        // Every dot in the stem is escaped so that it matches only a literal dot, giving
        // com\.example\.CacheApp-[0-9a-f]{32}.
        EXPECT_TRUE(std::regex_match(entry.filename().string(),
                                     std::regex(std::regex_replace(kStem, std::regex("\\."), "\\.") + "-[0-9a-f]{32}")))
            << entry;
        EXPECT_TRUE(fs::is_regular_file(entry / kMarker));
        EXPECT_EQ(fs::file_size(entry / "testapp.jar"), fs::file_size(ZELTO_TEST_APP_JAR));
        EXPECT_EQ(fs::file_size(entry / "probe.jar"), fs::file_size(ws->dir() / "payload" / "probe.jar"));
        EXPECT_EQ(fs::file_size(entry / "other.jar"), fs::file_size(ws->dir() / "payload" / "other.jar"));
        EXPECT_EQ(fs::status(entry).permissions(), fs::perms::owner_all);
    }

    fs::path record;
};

TEST_F(CacheOnLinux, FirstStartFillsTheCacheALaterStartReusesItUntouched) {
    pack();
    ProcessResult first = start();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    fs::path cached = entry();
    expectCompleteEntry(cached);
    EXPECT_TRUE(probeFound()) << recorded();
    // Every class path element must lie directly in the entry; with three bundled archives there
    // are exactly three elements.
    for (const std::string& element : classPath())
        EXPECT_EQ(fs::path(element).parent_path(), cached) << "class path element outside the cache: " << element;
    EXPECT_EQ(classPath().size(), 3u);
    EXPECT_EQ(recordedLine("prop zelto.payloadDir: "), cached.string());
    // The per-start directory is still there for scratch files, and holds none of the bundled files.
    std::string tempDir = recordedLine("prop zelto.tempDir: ");
    // rfind(prefix, 0) == 0 is a starts-with test: the per-start directory still lies under the
    // launcher's temp directory, beginning with zto.
    EXPECT_EQ(tempDir.rfind((ws->launcherTempDir() / "zto").string(), 0), 0u) << tempDir;
    EXPECT_FALSE(fs::exists(fs::path(tempDir) / "probe.jar"));

    std::map<std::string, FileId> before = fileIdsIn(cached);
    EXPECT_EQ(before.size(), 3u);
    // The marker is aged first, so the later check that its time moved forward holds even if the
    // second start ends within the clock's resolution.
    setAge(cached / kMarker, std::chrono::hours(48));
    auto markerAged = fs::last_write_time(cached / kMarker);

    ProcessResult second = start();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(entry(), cached);
    EXPECT_TRUE(fileIdsIn(cached) == before) << "the entry was extracted again";
    EXPECT_GT(fs::last_write_time(cached / kMarker), markerAged) << "the use was not recorded";
    EXPECT_TRUE(probeFound()) << recorded();
    EXPECT_EQ(fs::path(classPath()[0]).parent_path(), cached);
}

// A record of 0 bytes makes no file, in the cache as in a per-start directory; the entry is complete without it.
TEST_F(CacheOnLinux, AnEmptyIncludedFileMakesNoFileAndTheEntryIsStillReused) {
    std::string empty = (ws->dir() / "empty.txt").string();
    writeFile(empty, "");
    // Adds a zero-byte file as a fourth bundled file; the entry must still pass
    // expectCompleteEntry without it, and the second start must reuse it.
    pack("payload.cache = 1\n", {empty});
    ProcessResult first = start();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    fs::path cached = entry();
    expectCompleteEntry(cached);
    EXPECT_FALSE(fs::exists(cached / "empty.txt"));
    std::map<std::string, FileId> before = fileIdsIn(cached);

    ProcessResult second = start();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(entry(), cached) << ::testing::PrintToString(cacheNames());
    EXPECT_TRUE(fileIdsIn(cached) == before) << "the entry was extracted again";
    EXPECT_TRUE(probeFound()) << recorded();
}

// With the real Java side the per-start directory is made and removed as without the cache; the entry stays.
TEST_F(CacheOnLinux, TheTempDirectoryIsStillMadeAndRemovedTheEntryStays) {
    // Uses the real Java side and the recorder application; the loop runs twice, so the first pass
    // fills the entry and the second reuses it.
    ProcessResult packed = ws->packWithRuntime(
        "app.type = 2\nmain.class = com.example.recorder.RecorderApp\n"
        "payload.cache = 1\njvm.search = B" +
            kJdk + "\n",
        launcher, {"--file", ZELTO_RECORDER_APP_JAR});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    std::map<std::string, std::string> env = {{"RECORDER_FILE", record.string()},
                                              {"XDG_CACHE_HOME", (ws->dir() / "xdg").string()}};
    for (int run = 0; run < 2; ++run) {
        fs::remove(record);
        ProcessResult r = ws->run(launcher, {}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(recorded().find("main done"), std::string::npos) << recorded();
        std::string tempDir = recordedLine("tempdir=");
        EXPECT_EQ(tempDir.rfind((ws->launcherTempDir() / "zto").string(), 0), 0u) << recorded();
        // After each exit, no launcher temp directory remains, even though the cache entry stays.
        EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{});
        fs::path cached = entry();
        ASSERT_FALSE(cached.empty());
        EXPECT_TRUE(fs::is_regular_file(cached / "recorderapp.jar"));
        EXPECT_TRUE(fs::is_regular_file(cached / "zelto-runtime.jar"));
        EXPECT_TRUE(fs::is_regular_file(cached / kMarker));
    }
}

// Whatever was changed, the next start extracts the payload again and runs with what was packed.
TEST_F(CacheOnLinux, DamagedEntryIsExtractedAgain) {
    // The cases run in order against one launcher, so each damage hits the entry that the previous
    // iteration's repaired start left complete.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"truncated file", [](const fs::path& e) { fs::resize_file(e / "probe.jar", 10); }},
        {"grown file", [](const fs::path& e) { fs::resize_file(e / "other.jar", fs::file_size(e / "other.jar") + 1); }},
        {"missing file", [](const fs::path& e) { fs::remove(e / "probe.jar"); }},
        {"missing marker", [](const fs::path& e) { fs::remove(e / kMarker); }},
        {"directory for a file",
         [](const fs::path& e) {
             fs::remove(e / "probe.jar");
             fs::create_directory(e / "probe.jar");
         }},
    };
    pack();
    for (const auto& c : cases) {
        ProcessResult filled = start();
        ASSERT_EQ(filled.exitCode, 0) << filled.err;
        fs::path cached = entry();
        ASSERT_FALSE(cached.empty()) << c.name;
        // Taken before the damage; testapp.jar itself is never damaged, so a changed id shows the
        // whole entry was made anew, not only the damaged file.
        FileId untouched = idOf(cached / "testapp.jar");
        c.damage(cached);
        // Old logs are removed so that logText() holds only the repairing start's output.
        for (const auto& file : fs::directory_iterator(ws->tmpDir()))
            if (file.path().filename().string().rfind("tvk_nlog_", 0) == 0) fs::remove(file.path());
        ProcessResult repaired = start();
        ASSERT_EQ(repaired.exitCode, 0) << c.name << repaired.err;
        // What was wrong is said once, though the entry is looked at again before the new one takes its place.
        std::string said = logText();
        size_t reasons = 0;
        // Counts the occurrences of both reason texts together; exactly one in total means the
        // reason was said once.
        for (const char* reason : {" is not as packed\n", " is incomplete\n"})
            for (size_t at = said.find(reason); at != std::string::npos; at = said.find(reason, at + 1)) ++reasons;
        EXPECT_EQ(reasons, 1u) << c.name << said;
        EXPECT_EQ(entry(), cached) << c.name << ::testing::PrintToString(cacheNames());
        expectCompleteEntry(cached);
        EXPECT_FALSE(idOf(cached / "testapp.jar") == untouched) << c.name << ": the entry was not made anew";
        EXPECT_TRUE(probeFound()) << c.name << recorded();
    }
}

// A cache entry or cache directory that is a link, another user's or writable by others is never used: the start
// runs with what was packed, and nothing is written through a link.
TEST_F(CacheOnLinux, ForeignOrLinkedEntryIsNeverUsed) {
    pack();
    ASSERT_EQ(start().exitCode, 0);
    fs::path cached = entry();
    ASSERT_FALSE(cached.empty());
    // What another user would plant: the same names and sizes, without the probe resource.
    fs::path planted = ws->dir() / "planted";
    // A directory copy without options copies the entry's files one level deep, including the
    // marker.
    fs::copy(cached, planted);
    // Shrinking to zero and growing back keeps the size but leaves only zero bytes, so size checks
    // pass while the probe resource is gone.
    fs::resize_file(planted / "probe.jar", 0);
    fs::resize_file(planted / "probe.jar", fs::file_size(cached / "probe.jar"));

    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"link to a directory",
         [&] {
             fs::remove_all(cached);
             fs::create_directory_symlink(planted, cached);
         }},
        {"another user's directory",
         [&] {
             fs::remove_all(cached);
             fs::copy(planted, cached);
             // Under root, the effective uid is 0, so this uid gives the copy an owner other than
             // the user who starts the launcher.
             ASSERT_EQ(::chown(cached.c_str(), 54321, 54321), 0);
         }},
        {"writable by the group",
         [&] {
             fs::remove_all(cached);
             fs::copy(planted, cached);
             fs::permissions(cached, fs::perms::owner_all | fs::perms::group_all);
         }},
    };
    // The skip comes after the cases are built but before any of them plants anything; chown to
    // another user needs root.
    if (geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    for (const auto& c : cases) {
        c.plant();
        ProcessResult r = start();
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
        EXPECT_TRUE(probeFound()) << c.name << ": a planted entry was used\n" << recorded();
        EXPECT_FALSE(fs::is_symlink(cached)) << c.name;
        expectCompleteEntry(cached);
        struct stat st {};
        lstat(cached.c_str(), &st);
        EXPECT_EQ(st.st_uid, geteuid()) << c.name;
        // The planted probe.jar keeps its size and 788 checks that its marker remains, so the
        // start changed nothing through the link.
        EXPECT_EQ(fs::file_size(planted / "probe.jar"), fs::file_size(cached / "probe.jar")) << c.name;
        EXPECT_TRUE(fs::exists(planted / kMarker)) << c.name << ": the link's target was changed";
    }
}

// The one run of 64 lower-case hex digits in a packed launcher: the content hash its block carries.
size_t contentHashAt(const std::string& image) {
    // i runs up to image.size() inclusive, so a run that ends at the file's end is still closed.
    // Only runs of exactly 64 count: a run of 64 ending just before index 100 starts at 36.
    // Shorter and longer runs are ignored, and a second match fails the expectation.
    size_t found = std::string::npos, run = 0;
    for (size_t i = 0; i <= image.size(); ++i) {
        bool hex = i < image.size() && ((image[i] >= '0' && image[i] <= '9') || (image[i] >= 'a' && image[i] <= 'f'));
        if (hex) {
            ++run;
            continue;
        }
        if (run == 64) {
            EXPECT_EQ(found, std::string::npos) << "two content hashes";
            found = i - 64;
        }
        run = 0;
    }
    return found;
}

// Another launcher with the same application id whose block carries this
// application's content hash, copied, and one more archive: it needs no VM to
// fill the entry this application trusts. What it extracts does not hash to
// the name's claim, so it never publishes the entry; and whatever else lies in
// an entry never reaches the class path.
TEST_F(CacheOnLinux, ACopiedContentHashNeverFillsTheEntryAndStrayArchivesStayOff) {
    pack();
    // A third archive that only the other launcher bundles, so its resource shows which payload is
    // on the class path.
    makeJar("extra.jar", "Extra.txt", "planted");
    std::string attacker = ws->launcherName("attacker");
    std::vector<std::string> files = {"--file", ZELTO_TEST_APP_JAR};
    for (const char* name : {"probe.jar", "other.jar", "extra.jar"})
        files.insert(files.end(), {"--file", (ws->dir() / "payload" / name).string()});
    ProcessResult packed = ws->pack("app.type = 2\nmain.class = " + kStem + "\nmessage.1009 = Failed {0}\n" +
                                        "jvm.search = B" + kJdk + "\npayload.cache = 1\n",
                                    attacker, files);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    std::string honest = readFile(launcher), forged = readFile(attacker);
    size_t honestAt = contentHashAt(honest), forgedAt = contentHashAt(forged);
    ASSERT_NE(honestAt, std::string::npos);
    ASSERT_NE(forgedAt, std::string::npos);
    // The other launcher's own hash is replaced in place with the same 64 characters from the
    // honest launcher.
    forged.replace(forgedAt, 64, honest.substr(honestAt, 64));
    writeFile(attacker, forged);

    std::map<std::string, std::string> env = environment();
    env["ZELTO_TEST_LOOKUP"] = "Extra";
    fs::remove(record);
    ProcessResult attack = ws->run(attacker, {}, env);
    ASSERT_EQ(attack.exitCode, 0) << attack.err;
    // The other launcher still runs with its own four archives, extracted per start, so its
    // resource is found.
    EXPECT_TRUE(recorded().find("lookup Extra: class absent, resource found") != std::string::npos) << recorded();
    EXPECT_EQ(recordedLine("prop zelto.payloadDir: "), "<absent>") << "the forged payload was cached";
    // No cache name at all means no hidden half-made directory was left behind either.
    EXPECT_EQ(cacheNames(), std::vector<std::string>{});

    fs::remove(record);
    ProcessResult victim = ws->run(launcher, {}, env);
    ASSERT_EQ(victim.exitCode, 0) << victim.err;
    fs::path cached = entry();
    expectCompleteEntry(cached);
    // The honest launcher then fills its entry from its own payload, without extra.jar.
    EXPECT_FALSE(fs::exists(cached / "extra.jar"));
    EXPECT_TRUE(recorded().find("lookup Extra: class absent, resource absent") != std::string::npos) << recorded();

    // An archive that got into the entry some other way is left off the class path.
    fs::copy_file(ws->dir() / "payload" / "extra.jar", cached / "extra.jar");
    fs::remove(record);
    ProcessResult again = ws->run(launcher, {}, env);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(entry(), cached);
    EXPECT_TRUE(recorded().find("lookup Extra: class absent, resource absent") != std::string::npos) << recorded();
    for (const std::string& element : classPath()) EXPECT_NE(fs::path(element).filename(), "extra.jar");
    EXPECT_EQ(classPath().size(), 3u) << recordedLine("classpath: ");
}

// Each case starts from an empty xdg tree and spoils one level above the entries; the start must
// fall back to its per-start directory.
TEST_F(CacheOnLinux, ForeignCacheDirectoryFallsBackToExtractionPerStart) {
    fs::path elsewhere = ws->dir() / "elsewhere";
    fs::create_directories(elsewhere);
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"cache level is a link",
         [&] {
             fs::create_directories(cacheDirectory().parent_path());
             fs::create_directory_symlink(elsewhere, cacheDirectory());
         }},
        {"zelto level is another user's",
         [&] {
             fs::create_directories(cacheDirectory());
             ASSERT_EQ(::chown(cacheDirectory().parent_path().c_str(), 54321, 54321), 0);
         }},
        {"zelto level is writable by all",
         [&] {
             fs::create_directories(cacheDirectory());
             // fs::perms::all sets read, write and execute for owner, group and others.
             fs::permissions(cacheDirectory().parent_path(), fs::perms::all);
         }},
    };
    if (geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    pack();
    for (const auto& c : cases) {
        fs::remove_all(ws->dir() / "xdg");
        c.plant();
        ProcessResult r = start();
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
        EXPECT_TRUE(probeFound()) << c.name << recorded();
        EXPECT_EQ(recordedLine("prop zelto.payloadDir: "), "<absent>") << c.name;
        // The first class path element lies in the per-start temp directory, not in any cache.
        EXPECT_EQ(fs::path(classPath()[0]).parent_path().string(), recordedLine("prop zelto.tempDir: ")) << c.name;
        // elsewhere stays empty, so nothing was written through the linked cache level.
        EXPECT_TRUE(fs::is_empty(elsewhere)) << c.name;
    }
}

TEST_F(CacheOnLinux, RacingFirstStartsBothRunAndLeaveOneCompleteEntry) {
    std::string big = (ws->dir() / "big.bin").string();
    // A 16 MiB payload makes the two starts' extractions likely to overlap.
    writeFile(big, std::string(16 << 20, 'b'));
    pack("payload.cache = 1\n", {big});
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(ws->dir() / "xdg");
        std::map<std::string, std::string> env = environment();
        // The record variable is dropped so that the two processes do not write one record file.
        env.erase("ZELTO_TEST_RECORD");
        LaunchCommand launch = ws->command(launcher, {}, env);
        BackgroundProcess a(launch.argv, launch.environment);
        BackgroundProcess b(launch.argv, launch.environment);
        ProcessResult endedA = a.wait(120);
        ProcessResult endedB = b.wait(120);
        EXPECT_EQ(endedA.exitCode, 0) << endedA.err;
        EXPECT_EQ(endedB.exitCode, 0) << endedB.err;
        // Exactly one name: neither start left a hidden half-made directory next to the published
        // entry.
        ASSERT_EQ(cacheNames().size(), 1u) << ::testing::PrintToString(cacheNames());
        expectCompleteEntry(entry());
        EXPECT_EQ(fs::file_size(entry() / "big.bin"), 16u << 20);
    }
}

// Killed while it extracts, a start leaves only a hidden half-made directory, which the next start never uses.
TEST_F(CacheOnLinux, StartKilledWhileExtractingLeavesNothingTheNextStartUses) {
    std::string big = (ws->dir() / "big.bin").string();
    // 64 MiB, with one byte from a generator seeded with 7 at every 4096th position and zeros
    // elsewhere, so the run can be repeated.
    std::string bytes(64 << 20, '\0');
    std::mt19937 random(7);
    for (size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(random());
    writeFile(big, bytes);
    pack("payload.cache = 1\n", {big});
    bool killedMidway = false;
    for (int attempt = 0; attempt < 5 && !killedMidway; ++attempt) {
        fs::remove_all(ws->dir() / "xdg");
        LaunchCommand launch = ws->command(launcher, {}, environment());
        BackgroundProcess victim(launch.argv, launch.environment);
        // A hidden name that already holds testapp.jar shows an extraction in progress.
        auto halfMade = [&] {
            for (const std::string& name : cacheNames())
                if (name[0] == '.' && fs::exists(cacheDirectory() / name / "testapp.jar")) return true;
            return false;
        };
        // Polls without sleeping until extraction is seen or the start has ended.
        while (!halfMade() && !victim.finished()) {
        }
        if (!victim.finished()) victim.signal(SIGKILL);
        victim.wait(60);
        std::vector<std::string> names = cacheNames();
        // If the start finished before the kill, the only name is the complete entry; the attempt
        // then repeats, up to five times.
        killedMidway = names.size() == 1 && names[0][0] == '.';
    }
    ASSERT_TRUE(killedMidway) << "no start was killed while extracting";
    std::string halfMade = cacheNames()[0];
    EXPECT_FALSE(fs::exists(cacheDirectory() / halfMade / kMarker));

    ProcessResult next = start();
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(probeFound()) << recorded();
    std::vector<std::string> names = cacheNames();
    // The half-made directory is younger than a day, so it survives this start next to the new
    // entry.
    ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);  // the half-made one is removed a day later
    fs::path cached = cacheDirectory() / (names[0] == halfMade ? names[1] : names[0]);
    expectCompleteEntry(cached);
    EXPECT_EQ(fs::file_size(cached / "big.bin"), bytes.size());
    EXPECT_EQ(fs::path(classPath()[0]).parent_path(), cached);

    // Once it is a day old, a later start removes what the killed start left.
    setAge(cacheDirectory() / halfMade, std::chrono::hours(25));
    ASSERT_EQ(start().exitCode, 0);
    EXPECT_EQ(cacheNames(), std::vector<std::string>{cached.filename().string()});
}

// The launcher's own entry is made by the start as well; only the listed names are checked.
TEST_F(CacheOnLinux, OtherVersionsUnusedForThirtyDaysAreRemovedOthersKept) {
    pack();
    fs::create_directories(cacheDirectory());
    const struct {
        std::string name;
        int ageHours;
        bool removed;
    } cases[] = {
        {kStem + "-" + std::string(32, 'a'), 31 * 24, true},                // an old version, unused
        {kStem + "-" + std::string(32, 'b'), 29 * 24, false},               // an old version, used lately
        {"com.example.Other-" + std::string(32, 'c'), 60 * 24, false},      // another application
        {kStem + "-extra-" + std::string(32, 'd'), 60 * 24, false},         // another application's longer name
        {"." + kStem + "-" + std::string(32, 'e') + ".123.new", 25, true},  // a killed start's half
    };
    for (const auto& c : cases) {
        fs::create_directories(cacheDirectory() / c.name);
        writeFile(cacheDirectory() / c.name / "app.jar", "x");
        // Complete entries are aged through their marker; the hidden half has no marker, so the
        // directory itself is aged.
        if (c.name[0] != '.') writeFile(cacheDirectory() / c.name / kMarker, "");
        setAge(c.name[0] != '.' ? cacheDirectory() / c.name / kMarker : cacheDirectory() / c.name,
               std::chrono::hours(c.ageHours));
    }
    ProcessResult r = start();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& c : cases) EXPECT_EQ(fs::exists(cacheDirectory() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(probeFound());
}

// Without the key, or with a block whose hash is not the builder's form, every start extracts into its own
// directory as before, and no cache directory is made.
TEST_F(CacheOnLinux, WithoutTheKeyOrTheHashEveryStartExtractsForItself) {
    const struct {
        const char* name;
        std::string config;
        bool spoilHash;
    } cases[] = {
        {"key absent", "", false},
        {"key 0", "payload.cache = 0\n", false},
        {"hash not in its form", "payload.cache = 1\n", true},
    };
    for (const auto& c : cases) {
        fs::remove_all(ws->dir() / "xdg");
        // Each case repacks the launcher with its own configuration text; an empty text leaves the
        // key out.
        pack(c.config);
        if (c.spoilHash) {
            std::string image = readFile(launcher);
            // The first eight bytes of the encoded entry locate it in the image; the byte just
            // after them is replaced with 'g', which is not a lower-case hex digit.
            size_t hash = image.find(narrowEntry(20102, std::string(64, '0')).substr(0, 8));
            ASSERT_NE(hash, std::string::npos);
            image[hash + 8] = 'g';
            writeFile(launcher, image);
        }
        ProcessResult r = start();
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
        EXPECT_TRUE(probeFound()) << c.name << recorded();
        // Not even the cache directory is created when the cache is off or the hash is spoiled.
        EXPECT_FALSE(fs::exists(cacheDirectory())) << c.name;
        EXPECT_EQ(recordedLine("prop zelto.payloadDir: "), "<absent>") << c.name;
        EXPECT_EQ(fs::path(classPath()[0]).parent_path().string(), recordedLine("prop zelto.tempDir: ")) << c.name;
    }
}

}  // namespace
}  // namespace e2e
