// What another local user can do to a start of the Linux launcher: files and
// directories made first in shared places, a class left in the directory the
// victim starts from, a umask that opens everything. The launcher runs as a user
// of its own (the victim), the test as root plays the other user. Each case makes
// the attack, checks that it fails and that the victim's start still works.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <regex>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
constexpr int kHangGuardSeconds = 90;

// A user id that no other run of these tests uses at the same time.
uid_t victimUid() { return 40000 + static_cast<uid_t>(getpid() % 20000); }

struct stat statOf(const fs::path& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// UTF-16 little-endian bytes of ASCII text and the line feed a hand-over file ends with.
std::string handOverBytes(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii + "\n") {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class LinuxSecurity : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "plays two users: needs root";
        ws = std::make_unique<Workspace>(Platform::Linux);
        if (ws->templatePath().empty()) GTEST_SKIP() << "no Linux template built";
        victim = victimUid();
        fs::permissions(ws->dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        for (const char* name : {"tmp", "run", "config", "home", "start", "own"}) giveToVictim(ws->dir() / name);
        record = ws->dir() / "own" / "record.txt";
        launcher = ws->launcherName("app");
    }
    void TearDown() override {
        std::error_code ignored;
        for (const fs::path& path : leftovers) fs::remove_all(path, ignored);
    }

    void giveToVictim(const fs::path& directory) {
        fs::create_directories(directory);
        ASSERT_EQ(chown(directory.c_str(), victim, victim), 0);
    }

    // Packs the test application (included, unless `config` names it on the class path).
    void pack(const std::string& config, bool includeApplication = true) {
        std::vector<std::string> extra;
        if (includeApplication) extra = {"--file", ZELTO_TEST_APP_JAR};
        ProcessResult packed = ws->pack(
            "app.type = 2\njvm.search = B" + kJdk + "\nvm.options = -XX:-UsePerfData\n" + config, launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        fs::permissions(launcher, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    }

    // The victim's start from the directory "start", its own home and record.
    LaunchCommand command(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
        env["ZELTO_TEST_RECORD"] = record.string();
        env["HOME"] = (ws->dir() / "home").string();
        if (!env.count("XDG_CACHE_HOME")) env["XDG_CACHE_HOME"] = "";
        LaunchCommand launch = ws->command(launcher, args, env);
        std::string id = std::to_string(victim);
        launch.argv.insert(launch.argv.begin(), {"/usr/bin/setpriv", "--reuid", id, "--regid", id, "--clear-groups",
                                                 "/usr/bin/env", "-C", (ws->dir() / "start").string()});
        return launch;
    }
    ProcessResult start(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
        LaunchCommand launch = command(args, std::move(env));
        return runProcess(launch.argv, launch.environment);
    }

    std::string recorded() const { return readFile(record); }
    bool recordHas(const std::string& text) const { return recorded().find(text) != std::string::npos; }
    std::string property(const std::string& name) const {
        std::smatch match;
        std::string text = recorded();
        return std::regex_search(text, match, std::regex("prop " + name + ": (.*)\n")) ? match[1].str() : "<absent>";
    }
    // Every piece between separators, empty ones included.
    std::vector<std::string> classPath() const {
        std::smatch match;
        std::string text = recorded();
        if (!std::regex_search(text, match, std::regex("classpath: (.*)\n"))) return {};
        std::vector<std::string> entries;
        std::string value = match[1].str();
        for (size_t start = 0;;) {
            size_t end = value.find(':', start);
            entries.push_back(value.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) return entries;
            start = end + 1;
        }
    }
    bool eventually(const std::function<bool()>& done) { return pollUntil(done, kHangGuardSeconds); }

    // A first instance that takes hand-overs until the test lets it end.
    std::unique_ptr<BackgroundProcess> startFirstInstance(std::map<std::string, std::string> env = {}) {
        env["ZELTO_TEST_MAIN"] = "handover:" + (ws->dir() / "stop").string();
        LaunchCommand launch = command({}, env);
        auto first = std::make_unique<BackgroundProcess>(launch.argv, launch.environment);
        EXPECT_TRUE(eventually([&] { return property("zelto\\.processCommFile") != "<absent>"; })) << recorded();
        return first;
    }
    void stopFirstInstance(BackgroundProcess& first) {
        writeFile(ws->dir() / "stop", "");
        EXPECT_EQ(first.wait(kHangGuardSeconds).exitCode, 0);
    }

    std::unique_ptr<Workspace> ws;
    uid_t victim = 0;
    fs::path record;
    std::string launcher;
    std::vector<fs::path> leftovers;
};

// Java reads an empty class path entry as the current directory: with one, a
// class and a resource left there would be loaded into the application.
TEST_F(LinuxSecurity, ClassPlantedInTheStartDirectoryIsNeverFound) {
    fs::copy_file(ZELTO_PLANTED_CLASS, ws->dir() / "start" / "Planted.class");
    writeFile(ws->dir() / "start" / "Planted.txt", "planted");
    pack(std::string("classpath = A1") + ZELTO_TEST_APP_JAR + ";E0ZT_CP\n");
    ProcessResult r = start({}, {{"ZELTO_TEST_LOOKUP", "Planted"}, {"ZT_CP", ":/opt/none/a.jar::/opt/none/b.jar:"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recordHas("lookup Planted: class absent, resource absent\n")) << recorded();
    EXPECT_FALSE(recordHas("planted class ran"));
    std::vector<std::string> entries = classPath();
    ASSERT_EQ(entries.size(), 4u) << recorded();
    EXPECT_EQ(fs::path(entries[0]).parent_path().parent_path(), ws->tmpDir());
    EXPECT_EQ(fs::path(entries[0]).filename(), "testapp.jar");
    EXPECT_EQ(entries[1], ZELTO_TEST_APP_JAR);
    EXPECT_EQ(entries[2], "/opt/none/a.jar");
    EXPECT_EQ(entries[3], "/opt/none/b.jar");

    // The same files are found where the configuration names the directory itself.
    fs::remove(record);
    ASSERT_EQ(start({}, {{"ZELTO_TEST_LOOKUP", "Planted"}, {"ZT_CP", "."}}).exitCode, 0);
    EXPECT_TRUE(recordHas("lookup Planted: class found, resource found\n")) << recorded();
}

// The hand-over file lies in the owner-checked lock directory: one that another
// user made first in the temporary directory is never taken as a hand-over.
TEST_F(LinuxSecurity, HandOverFileIsPrivateAndAPlantedOneIsIgnored) {
    pack("single.instance = 1\n");
    std::unique_ptr<BackgroundProcess> first = startFirstInstance();
    fs::path commFile = property("zelto\\.processCommFile");
    EXPECT_EQ(commFile.parent_path(), ws->dir() / "run" / "zelto");
    struct stat directory = statOf(commFile.parent_path());
    EXPECT_EQ(directory.st_uid, victim);
    EXPECT_EQ(directory.st_mode & 0777, 0700u);

    std::string pid = std::to_string(first->pid());
    writeFile(ws->tmpDir() / ("zto_p" + pid + ".tmp"), handOverBytes("--injected"));
    ProcessResult second = start({"second"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(eventually([&] { return recordHas("handover: second"); })) << recorded();
    stopFirstInstance(*first);
    EXPECT_FALSE(recordHas("injected")) << recorded();
}

// The launcher temp directory and its files are the victim's alone, whatever the
// umask: nobody else can replace the application's archive before Java opens it.
TEST_F(LinuxSecurity, TempDirectoryIsPrivateUnderAnOpenUmask) {
    pack("");
    mode_t saved = umask(0);
    ProcessResult r = start({});
    umask(saved);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recordHas("main done"));
    fs::path tempDir = property("zelto\\.tempDir");
    ASSERT_EQ(tempDir.parent_path(), ws->tmpDir());
    EXPECT_EQ(statOf(tempDir).st_uid, victim);
    EXPECT_EQ(statOf(tempDir).st_mode & 07777, 0700u);
    EXPECT_EQ(statOf(tempDir / "testapp.jar").st_mode & 07777, 0600u);
}

struct Squat {
    const char* name;
    bool victimOwns;
    fs::perms mode;
};

class LinuxLockDirectorySquat : public LinuxSecurity, public ::testing::WithParamInterface<Squat> {};

// Someone else's /tmp/zelto-<uid> (or one that others may write) is refused, and a
// private directory in the victim's home takes its place: single-instance mode
// still hands the second start over instead of running two instances.
TEST_P(LinuxLockDirectorySquat, SecondStartStillHandsOver) {
    fs::path squatted = "/tmp/zelto-" + std::to_string(victim);
    std::error_code ignored;
    fs::remove_all(squatted, ignored);
    leftovers.push_back(squatted);
    ASSERT_TRUE(fs::create_directory(squatted));
    if (GetParam().victimOwns) {
        ASSERT_EQ(chown(squatted.c_str(), victim, victim), 0);
    }
    fs::permissions(squatted, GetParam().mode);
    pack("single.instance = 1\n");

    std::map<std::string, std::string> noRuntimeDirectory = {{"XDG_RUNTIME_DIR", ""}};
    std::unique_ptr<BackgroundProcess> first = startFirstInstance(noRuntimeDirectory);
    fs::path locks = ws->dir() / "home" / ".cache" / "zelto" / "locks";
    EXPECT_EQ(fs::path(property("zelto\\.processCommFile")).parent_path(), locks);
    EXPECT_EQ(statOf(locks).st_mode & 0777, 0700u);
    EXPECT_EQ(statOf(locks).st_uid, victim);

    ProcessResult second = start({"second"}, noRuntimeDirectory);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(eventually([&] { return recordHas("handover: second"); })) << recorded();
    stopFirstInstance(*first);
    std::string text = recorded();
    EXPECT_EQ(text.find("args "), text.rfind("args ")) << "a second instance ran:\n" << text;
    EXPECT_TRUE(fs::is_empty(squatted));
}

INSTANTIATE_TEST_SUITE_P(Linux, LinuxLockDirectorySquat,
                         ::testing::Values(Squat{"AnotherUsersDirectory", false,
                                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read | fs::perms::others_exec},
                                           Squat{"WorldWritableDirectory", true, fs::perms::all}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log's fixed fallback /tmp/tvk_nlog is used when no unique log file can be
// made. Another user's file there never receives the victim's log, and a link
// there never empties the file it points to; a fresh one is the victim's alone.
TEST_F(LinuxSecurity, LogFallbackIsNeverAnotherUsersFileOrALink) {
    const fs::path fallback = "/tmp/tvk_nlog";
    std::error_code error;
    if (fs::exists(fs::symlink_status(fallback, error))) GTEST_SKIP() << fallback << " exists already";
    leftovers.push_back(fallback);
    fs::create_directory(ws->dir() / "closed");  // the victim cannot make a log file here
    pack(std::string("classpath = A1") + ZELTO_TEST_APP_JAR + "\n", false);
    std::map<std::string, std::string> env = {{"ZELTO_LOG", "yes"}, {"TMPDIR", (ws->dir() / "closed").string()}};

    writeFile(fallback, "");
    fs::permissions(fallback, fs::perms::all);
    ProcessResult r = start({}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(fallback), "") << "another user's file received the log";
    fs::remove(fallback);

    fs::path precious = ws->dir() / "own" / "precious.txt";
    writeFile(precious, "keep me");
    ASSERT_EQ(chown(precious.c_str(), victim, victim), 0);
    fs::create_symlink(precious, fallback);
    r = start({}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(precious), "keep me") << "the log went through the link";
    fs::remove(fallback);

    r = start({}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(statOf(fallback).st_uid, victim);
    EXPECT_EQ(statOf(fallback).st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(fallback).rfind("Started executable ", 0), 0u);
}

// Probe directories are named unpredictably: names taken in advance for the next
// starts do not make the temporary directory look unwritable. The probes of
// processes that have gone are cleared away.
TEST_F(LinuxSecurity, WritabilityProbeNamesCannotBeTakenInAdvance) {
    fs::path shared = ws->dir() / "shared";  // like /tmp: everyone may create, nobody may remove others' entries
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    ProcessResult gone = runProcess({"/bin/true"}, {});
    fs::path stale = shared / ("zto_w_testdir_" + std::to_string(gone.pid) + "_abc123");
    giveToVictim(stale);
    fs::path running = shared / ("zto_w_testdir_" + std::to_string(getpid()) + "_abc123");
    giveToVictim(running);
    pack("");
    // The other user takes the probe name of the start's own process id just before it runs.
    LaunchCommand launch = command({}, {{"TMPDIR", shared.string()}});
    std::string script = "mkdir " + shared.string() + "/zto_w_testdir_$$ && exec \"$0\" \"$@\"";
    launch.argv.insert(launch.argv.begin(), {"/bin/sh", "-c", script});
    ProcessResult r = runProcess(launch.argv, launch.environment);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(shared / ("zto_w_testdir_" + std::to_string(r.pid)))) << "the name was not taken first";
    EXPECT_EQ(fs::path(property("zelto\\.tempDir")).parent_path(), shared);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
}

}  // namespace
}  // namespace e2e
