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
#include "WorkspaceFixture.h"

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

class SecurityOnLinux : public LinuxWorkspaceFixture {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "plays two users: needs root";
        LinuxWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        victim = victimUid();
        fs::permissions(ws->dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        for (const char* name : {"tmp", "run", "config", "home", "start", "own"}) giveToVictim(ws->dir() / name);
        record = ws->dir() / "own" / "record.txt";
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
        if (!env.count("HOME")) env["HOME"] = (ws->dir() / "home").string();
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

    // The victim's private parent of launcher temp directories inside TMPDIR.
    fs::path ownTemp(const fs::path& base = fs::path()) const {
        return (base.empty() ? ws->tmpDir() : base) / ("zelto-" + std::to_string(victim));
    }
    std::vector<fs::path> logFiles() const {
        std::vector<fs::path> logs;
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) logs.push_back(entry.path());
        return logs;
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

    uid_t victim = 0;
    fs::path record;
    std::vector<fs::path> leftovers;
};

// Java reads an empty class path entry as the current directory: with one, a
// class and a resource left there would be loaded into the application.
TEST_F(SecurityOnLinux, ClassPlantedInTheStartDirectoryIsNeverFound) {
    fs::copy_file(ZELTO_PLANTED_CLASS, ws->dir() / "start" / "Planted.class");
    writeFile(ws->dir() / "start" / "Planted.txt", "planted");
    pack(std::string("classpath = A1") + ZELTO_TEST_APP_JAR + ";E0ZT_CP\n");
    ProcessResult r = start({}, {{"ZELTO_TEST_LOOKUP", "Planted"}, {"ZT_CP", ":/opt/none/a.jar::/opt/none/b.jar:"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recordHas("lookup Planted: class absent, resource absent\n")) << recorded();
    EXPECT_FALSE(recordHas("planted class ran"));
    std::vector<std::string> entries = classPath();
    ASSERT_EQ(entries.size(), 4u) << recorded();
    EXPECT_EQ(fs::path(entries[0]).parent_path().parent_path(), ownTemp());
    EXPECT_EQ(fs::path(entries[0]).filename(), "testapp.jar");
    EXPECT_EQ(entries[1], ZELTO_TEST_APP_JAR);
    EXPECT_EQ(entries[2], "/opt/none/a.jar");
    EXPECT_EQ(entries[3], "/opt/none/b.jar");

    // The same files are found where the configuration names the directory itself.
    fs::remove(record);
    ASSERT_EQ(start({}, {{"ZELTO_TEST_LOOKUP", "Planted"}, {"ZT_CP", "."}}).exitCode, 0);
    EXPECT_TRUE(recordHas("lookup Planted: class found, resource found\n")) << recorded();
}

// An empty entry in LD_LIBRARY_PATH means the current directory, to the VM
// (java.library.path) and to the dynamic loader of every child: a library
// another user left in the directory the victim starts from would run. With no
// native directories configured the variable stays unset; with some, it holds
// just them. The runtime's version is learnt (and cached) undisturbed.
TEST_F(SecurityOnLinux, LibraryPlantedInTheStartDirectoryNeverRuns) {
    fs::copy_file(ZELTO_PLANTED_LIBRARY, ws->dir() / "start" / "libzeltoplanted.so");
    fs::copy_file(ZELTO_PLANTED_LIBRARY, ws->dir() / "start" / "libz.so.1");
    std::map<std::string, std::string> env = {{"ZELTO_TEST_LOADLIBRARY", "zeltoplanted"}, {"LD_LIBRARY_PATH", ""}};

    pack("java.version.min = 11\n");
    ProcessResult r = start({}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recordHas("loadLibrary zeltoplanted: absent\n")) << recorded();
    EXPECT_FALSE(recordHas("library ran:")) << recorded();
    EXPECT_FALSE(recordHas("java.library.path: :")) << recorded();

    // The legitimate native directory (beside the launcher) is searched, the start directory still not.
    fs::create_directory(ws->dir() / "natives");
    fs::copy_file(ZELTO_PLANTED_LIBRARY, ws->dir() / "natives" / "libzeltoplanted.so");
    fs::remove_all(ws->dir() / "config");
    giveToVictim(ws->dir() / "config");
    pack("java.version.min = 11\nnative.library.path = ${ZELTO_EXEDIR}natives\n");
    for (int round = 0; round < 2; ++round) {  // the version is probed, then read from the cache
        fs::remove(record);
        r = start({}, env);
        ASSERT_EQ(r.exitCode, 0) << "round " << round << ": " << r.err;
        EXPECT_TRUE(recordHas("loadLibrary zeltoplanted: loaded\n")) << recorded();
        EXPECT_TRUE(recordHas("library ran: " + (ws->dir() / "natives" / "libzeltoplanted.so").string() + "\n"))
            << recorded();
        EXPECT_FALSE(recordHas("library ran: " + (ws->dir() / "start").string())) << recorded();
        EXPECT_TRUE(recordHas("java.library.path: " + (ws->dir() / "natives").string() + ":/usr/java/packages/lib:"))
            << recorded();
    }
}

// However a list of library directories is written, no entry of it may search
// the directory the victim starts from or one below it: a ':' inside a native
// directory entry (the loader splits there, the configuration does not), a
// value from the environment through ${NLP}, the inherited LD_LIBRARY_PATH, a
// leading double quote (a name on Linux, so "\"/usr/lib" is relative). Planted
// copies lie in the start directory, in "lib" below it and in the directory the
// quoted entry names; the version probe child (libz.so.1, libjli.so) and
// System.loadLibrary never load them, and the start still works.
//
// An inherited LD_LIBRARY_PATH is read by the dynamic loader when the launcher
// itself starts, before any of its code runs, and it keeps that list for every
// library it loads into the launcher's process (the VM's libzip loads
// libz.so.1): the launcher cleans it for its children and the VM's
// java.library.path, which is what those rows check, with libjli.so (only the
// child loads it) in place of libz.so.1.
TEST_F(SecurityOnLinux, NoListOfLibraryDirectoriesReachesTheStartDirectory) {
    const fs::path startDirectory = ws->dir() / "start";
    const std::vector<fs::path> places = {startDirectory, startDirectory / "lib",
                                          startDirectory / "\"" / "usr" / "lib"};
    for (const fs::path& place : places) {
        fs::create_directories(place);
        for (const char* name : {"libzeltoplanted.so", "libz.so.1", "libjli.so"})
            fs::copy_file(ZELTO_PLANTED_LIBRARY, place / name);
    }
    const char* const hostile[] = {
        "/opt/myapp/native:", "lib:", "/opt/nl:.", ":.:", "\"/usr/lib", ";.;lib", ".", "lib", "::", "",
        "\"/usr/lib:/x"};
    pack("java.version.min = 11\nnative.library.path = /opt/myapp/native;${NLP}\n");
    for (bool inherited : {false, true}) {
        if (inherited)
            for (const fs::path& place : places) fs::remove(place / "libz.so.1");
        for (const char* value : hostile) {
            fs::remove_all(ws->dir() / "config");  // so that the version is probed each time
            giveToVictim(ws->dir() / "config");
            fs::remove(record);
            std::map<std::string, std::string> env = {{"ZELTO_TEST_LOADLIBRARY", "zeltoplanted"}, {"NLP", value}};
            if (inherited) env["LD_LIBRARY_PATH"] = value;
            ProcessResult r = start({}, env);
            std::string where = std::string("'") + value + (inherited ? "' (also inherited)" : "'");
            ASSERT_EQ(r.exitCode, 0) << where << ": " << r.err;
            EXPECT_TRUE(recordHas("loadLibrary zeltoplanted: absent\n")) << where << ": " << recorded();
            EXPECT_FALSE(recordHas("library ran:")) << where << ": " << recorded();
            EXPECT_TRUE(recordHas("java.library.path: /opt/myapp/native:")) << where << ": " << recorded();
        }
    }
}

// The hand-over file lies in the owner-checked lock directory: one that another
// user made first in the temporary directory is never taken as a hand-over.
TEST_F(SecurityOnLinux, HandOverFileIsPrivateAndAPlantedOneIsIgnored) {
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
TEST_F(SecurityOnLinux, TempDirectoryIsPrivateUnderAnOpenUmask) {
    pack("");
    // The Java side keeps a copy of the directory (the launcher removes it at the end) where the victim may write.
    fs::path keptBy = ws->dir() / "kept-by-victim";
    fs::create_directory(keptBy);
    ASSERT_EQ(chown(keptBy.c_str(), victim, static_cast<gid_t>(-1)), 0);
    mode_t saved = umask(0);
    ProcessResult r = start({}, {{"ZELTO_TEST_KEEP", keptBy.string()}});
    umask(saved);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(recordHas("main done"));
    fs::path tempDir = property("zelto\\.tempDir");
    ASSERT_EQ(tempDir.parent_path(), ownTemp());
    EXPECT_EQ(statOf(ownTemp()).st_uid, victim);
    EXPECT_EQ(statOf(ownTemp()).st_mode & 07777, 0700u);
    // As the Java side kept it, modes and all: the launcher removes its directory at the end.
    fs::path kept = keptBy / tempDir.filename();
    EXPECT_EQ(statOf(kept).st_uid, victim);
    EXPECT_EQ(statOf(kept).st_mode & 07777, 0700u);
    EXPECT_EQ(statOf(kept / "testapp.jar").st_mode & 07777, 0600u);
}

struct Squat {
    const char* name;
    bool victimOwns;
    fs::perms mode;
};

class LockDirectorySquatOnLinux : public SecurityOnLinux, public ::testing::WithParamInterface<Squat> {};

// Someone else's /tmp/zelto-<uid> (or one that others may write) is refused, and a
// private directory in the victim's home takes its place: single-instance mode
// still hands the second start over instead of running two instances.
TEST_P(LockDirectorySquatOnLinux, SecondStartStillHandsOver) {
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

INSTANTIATE_TEST_SUITE_P(Linux, LockDirectorySquatOnLinux,
                         ::testing::Values(Squat{"AnotherUsersDirectory", false,
                                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read | fs::perms::others_exec},
                                           Squat{"WorldWritableDirectory", true, fs::perms::all}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log's fixed fallback /tmp/tvk_nlog is used when no unique log file can be
// made. Another user's file there never receives the victim's log, a link there
// (symbolic or hard) never empties the file it points to, a FIFO there does not
// hold the start; a fresh one is the victim's alone.
TEST_F(SecurityOnLinux, LogFallbackIsNeverAnotherUsersFileOrALink) {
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

    // A second name of the victim's own file (where protected_hardlinks is off, anyone may make one).
    ASSERT_EQ(link(precious.c_str(), fallback.c_str()), 0);
    r = start({}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(precious), "keep me") << "the log went into a file with another name";
    fs::remove(fallback);

    // A FIFO nobody reads: opening it to write would wait for ever.
    ASSERT_EQ(mkfifo(fallback.c_str(), 0666), 0);
    chmod(fallback.c_str(), 0666);
    LaunchCommand launch = command({}, env);
    r = runProcess(launch.argv, launch.environment, 60);
    EXPECT_FALSE(r.timedOut) << "the start hung on the FIFO";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    fs::remove(fallback);

    r = start({}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(statOf(fallback).st_uid, victim);
    EXPECT_EQ(statOf(fallback).st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(fallback).rfind("Started executable ", 0), 0u);
}

// Launcher temp directories and the writability probes lie in the victim's own
// zelto-<uid> inside the shared temporary directory: what another user plants
// beside it (look-alike temp and probe names) is never walked, removed or taken
// for the victim's. Where the other user took zelto-<uid> first (a directory of
// theirs, one everybody may write, or a link), the next place is used.
struct ParentSquat {
    const char* name;
    const char* kind;  // "none", "foreign", "open", "link"
};

class TempParentOnLinux : public SecurityOnLinux, public ::testing::WithParamInterface<ParentSquat> {};

TEST_P(TempParentOnLinux, IsTheVictimsOwnAndPlantedNamesAreLeftAlone) {
    fs::path shared = ws->dir() / "shared";  // like /tmp: everyone may create, nobody may remove others' entries
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    ProcessResult gone = runProcess({"/bin/true"}, {});
    fs::path stale = shared / ("zto_w_testdir_" + std::to_string(gone.pid) + "_abc123");
    giveToVictim(stale);
    for (int i = 0; i < 200; ++i) fs::create_directory(shared / ("zto" + std::to_string(i) + ".tmp_dir"));
    fs::path squatted = ownTemp(shared);
    std::string kind = GetParam().kind;
    if (kind == "foreign" || kind == "open") {
        fs::create_directory(squatted);
        fs::permissions(squatted, kind == "open" ? fs::perms::all : fs::perms::owner_all);
        if (kind == "open") {
            ASSERT_EQ(chown(squatted.c_str(), victim, victim), 0);
        }
    } else if (kind == "link") {
        giveToVictim(ws->dir() / "own" / "elsewhere");
        fs::create_directory_symlink(ws->dir() / "own" / "elsewhere", squatted);
    }
    fs::path fallback = ownTemp("/tmp");
    std::error_code ignored;
    fs::remove_all(fallback, ignored);
    leftovers.push_back(fallback);
    pack("");

    mode_t saved = umask(0);
    ProcessResult r = start({}, {{"TMPDIR", shared.string()}});
    umask(saved);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    fs::path parent = fs::path(property("zelto\\.tempDir")).parent_path();
    EXPECT_EQ(parent, kind == "none" ? squatted : fallback);
    EXPECT_EQ(statOf(parent).st_uid, victim);
    EXPECT_EQ(statOf(parent).st_mode & 07777, 0700u);
    EXPECT_TRUE(fs::exists(stale)) << "the shared directory was walked";
    EXPECT_TRUE(fs::exists(shared / "zto7.tmp_dir"));
    for (const auto& entry : fs::directory_iterator(parent))
        EXPECT_EQ(entry.path().filename().string().rfind("zto_w_testdir", 0), std::string::npos) << entry.path();
    if (kind == "link") {
        EXPECT_TRUE(fs::is_empty(ws->dir() / "own" / "elsewhere"));
    }
    if (kind == "foreign") {
        EXPECT_TRUE(fs::is_empty(squatted));
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, TempParentOnLinux,
                         ::testing::Values(ParentSquat{"NotSquatted", "none"},
                                           ParentSquat{"AnotherUsersDirectory", "foreign"},
                                           ParentSquat{"WorldWritableDirectory", "open"},
                                           ParentSquat{"SymbolicLink", "link"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no private directory at all (no XDG_RUNTIME_DIR, /tmp/zelto-<uid> another
// user's, no usable home) no start can tell whether another one runs. Refusing
// would refuse every start, so each runs as an instance of its own, says so in
// the log, and nothing is handed over through a shared directory.
TEST_F(SecurityOnLinux, SingleInstanceWithoutAPrivateDirectoryRunsEachStartAlone) {
    fs::path squatted = ownTemp("/tmp");
    std::error_code ignored;
    fs::remove_all(squatted, ignored);
    leftovers.push_back(squatted);
    ASSERT_TRUE(fs::create_directory(squatted));
    fs::create_directory(ws->dir() / "closedhome");  // root's: the victim can make no cache there
    pack("single.instance = 1\n");
    std::map<std::string, std::string> env = {
        {"XDG_RUNTIME_DIR", ""}, {"HOME", (ws->dir() / "closedhome").string()}, {"ZELTO_LOG", "yes"}};

    std::unique_ptr<BackgroundProcess> first = startFirstInstance(env);
    EXPECT_EQ(property("zelto\\.processCommFile"), "");
    ProcessResult second = start({"second"}, env);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(eventually([&] { return recordHas("arg 6: second"); })) << recorded();
    stopFirstInstance(*first);
    EXPECT_FALSE(recordHas("handover:")) << recorded();
    int unavailable = 0;
    for (const fs::path& log : logFiles())
        if (readFile(log).find("ERROR: single instance mode unavailable") != std::string::npos) ++unavailable;
    EXPECT_EQ(unavailable, 2);
    std::string commName = "zto_p" + std::to_string(first->pid()) + ".tmp";
    for (const fs::path& place : {ws->tmpDir(), ownTemp(), fs::path("/tmp")})
        EXPECT_FALSE(fs::exists(place / commName)) << place;
    EXPECT_FALSE(fs::exists(fs::path(ws->tmpDir().string() + commName)));
    EXPECT_TRUE(fs::is_empty(squatted));
}

}  // namespace
}  // namespace e2e
