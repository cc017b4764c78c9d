// The start-up archive (startup.cache = 1) of the Linux launcher on Temurin 25:
// made from a successful first start, used by the next, chosen anew when the
// jar, the runtime or the VM options change, never harmful when damaged or
// foreign, one from racing starts, none from a failing start or a class path
// extracted per start. The VM's own class-load log shows where classes came from.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kTemurin25 = "/usr/lib/jvm/temurin-25-jdk-amd64";
const std::string kJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";
const std::string kMain = "com.example.recorder.RecorderApp";
const char kArchiveFile[] = "startup.aot";

class StartupArchiveOnLinux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTemurin25 + "/bin/java")) GTEST_SKIP() << "Temurin 25 is not at " << kTemurin25;
        ws = std::make_unique<Workspace>(Platform::Linux);
        if (ws->templatePath().empty()) GTEST_SKIP();
        fs::copy_file(ZELTO_RECORDER_APP_JAR, ws->dir() / "app.jar");
    }

    fs::path cacheDirectory() const { return ws->dir() / "xdg" / "zelto" / "cache"; }

    // A launcher of the recorder: bundled with the extraction cache unless `settings` say otherwise.
    std::string pack(const std::string& name, const std::string& settings, bool bundled = true) {
        std::string launcher = ws->launcherName(name);
        std::vector<std::string> extra;
        if (bundled) extra = {"--file", (ws->dir() / "app.jar").string()};
        ProcessResult packed = ws->packWithRuntime("app.type = 2\nmain.class = " + kMain + "\napp.id = recorder\n" +
                                                       "jvm.search = B" + kTemurin25 + "\n" + settings,
                                                   launcher, extra);
        EXPECT_EQ(packed.exitCode, 0) << packed.err;
        return launcher;
    }

    std::map<std::string, std::string> environment(const std::string& mode = "") const {
        std::map<std::string, std::string> env = {{"RECORDER_FILE", (ws->dir() / "record.txt").string()},
                                                  {"ZELTO_LOG", "yes"},
                                                  {"XDG_CACHE_HOME", (ws->dir() / "xdg").string()}};
        if (!mode.empty()) env["RECORDER_MODE"] = mode;
        return env;
    }

    // A start that must look like any other: exit code 0, nothing of the VM's archive handling on either stream.
    void startQuietly(const std::string& launcher) {
        ProcessResult result = ws->run(launcher, {}, environment());
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        for (const std::string& stream : {result.out, result.err})
            for (const char* word : {"aot", "AOT", "cds", "CDS", "archive", "shared", "warning", "error"})
                EXPECT_EQ(stream.find(word), std::string::npos) << word << " in: " << stream;
    }

    std::vector<fs::path> archives() const {
        std::vector<fs::path> found;
        if (!fs::exists(cacheDirectory())) return found;
        for (const auto& entry : fs::directory_iterator(cacheDirectory()))
            if (fs::exists(entry.path() / kArchiveFile) && entry.path().filename().string()[0] != '.')
                found.push_back(entry.path());
        return found;
    }

    // Hidden names: an archive being made (the detached maker still at work) or thrown away.
    std::vector<std::string> hiddenNames() const {
        std::vector<std::string> names;
        if (!fs::exists(cacheDirectory())) return names;
        for (const auto& entry : fs::directory_iterator(cacheDirectory()))
            if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
        return names;
    }

    // The maker runs on after the start that recorded: its work is over once nothing is being made.
    void awaitMaker() {
        ASSERT_TRUE(pollUntil([this] { return hiddenNames().empty(); }, 600)) << "the maker did not finish";
    }

    // Where the VM loaded the main class from on one start, by its own class-load log.
    std::string mainClassSource(const std::string& launcher) {
        fs::path log = ws->dir() / "classload.txt";
        fs::remove(log);
        std::map<std::string, std::string> env = environment();
        env["JAVA_TOOL_OPTIONS"] = "-Xlog:class+load=info:file=" + log.string();
        ProcessResult result = ws->run(launcher, {}, env);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::string text = fs::exists(log) ? readFile(log) : "";
        size_t at = text.find(kMain + " source: ");
        return at == std::string::npos ? "<not loaded>" : text.substr(at, text.find('\n', at) - at);
    }

    bool fromArchive(const std::string& launcher) {
        return mainClassSource(launcher).find("source: shared objects file") != std::string::npos;
    }

    std::unique_ptr<Workspace> ws;
};

TEST_F(StartupArchiveOnLinux, TheSecondStartUsesTheArchiveMadeFromTheFirst) {
    struct Case {
        const char* name;
        const char* settings;
        bool bundled;
    };
    const Case cases[] = {
        {"bundled", "payload.cache = 1\nstartup.cache = 1\n", true},
        // The runtime library is the only included file: the builder keeps it in the cache, so the class path holds.
        {"installed", "classpath = A1app.jar\nstartup.cache = 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cacheDirectory());
        std::string launcher = pack(std::string("app-") + c.name, c.settings, c.bundled);
        startQuietly(launcher);
        awaitMaker();
        ASSERT_EQ(archives().size(), 1u);
        struct stat st {};
        ASSERT_EQ(lstat((archives()[0] / kArchiveFile).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u);
        EXPECT_TRUE(fromArchive(launcher)) << mainClassSource(launcher);
        EXPECT_EQ(archives().size(), 1u);
    }
}

TEST_F(StartupArchiveOnLinux, AChangedJarRuntimeOrVmOptionSelectsAnotherArchive) {
    std::string original = pack("app", "payload.cache = 1\nstartup.cache = 1\n");
    startQuietly(original);
    awaitMaker();
    ASSERT_EQ(archives().size(), 1u);
    // A runtime home of its own: every file of Temurin 25 reached through a link.
    fs::path otherRuntime = ws->dir() / "temurin-25-links";
    ProcessResult linked = runProcess({"/bin/cp", "-as", kTemurin25, otherRuntime.string()}, {});
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    struct Case {
        const char* name;
        std::string settings;
        bool changeJar;
    };
    const Case cases[] = {
        {"changed jar", "payload.cache = 1\nstartup.cache = 1\n", true},
        {"changed runtime", "payload.cache = 1\nstartup.cache = 1\njvm.search = B" + otherRuntime.string() + "\n",
         false},
        {"changed VM options", "payload.cache = 1\nstartup.cache = 1\nvm.options = -Xss2m\n", false},
    };
    size_t expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.changeJar) {
            // The same jar with one more file: another size and time, another payload.
            writeFile(ws->dir() / "note.txt", "a second version");
            ProcessResult updated = runProcess(
                {kJdk17 + "/bin/jar", "uf", (ws->dir() / "app.jar").string(), "-C", ws->dir().string(), "note.txt"},
                {});
            ASSERT_EQ(updated.exitCode, 0) << updated.err;
        }
        std::string launcher = pack("changed", c.settings);
        EXPECT_FALSE(fromArchive(launcher)) << "the archive of another " << c.name;
        awaitMaker();
        ASSERT_EQ(archives().size(), ++expected);
        EXPECT_TRUE(fromArchive(launcher));
    }
    // The first archive still serves the unchanged launcher.
    EXPECT_TRUE(fromArchive(original));
}

TEST_F(StartupArchiveOnLinux, ADamagedLinkedOrForeignArchiveGivesANormalStartAndANewArchive) {
    std::string launcher = pack("app", "payload.cache = 1\nstartup.cache = 1\n");
    struct Case {
        const char* name;
        std::function<void(const fs::path& entry)> spoil;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& entry) { fs::resize_file(entry / kArchiveFile, 100000); }},
        {"header overwritten",
         [](const fs::path& entry) {
             std::string bytes = readFile(entry / kArchiveFile);
             for (size_t i = 0; i < 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             writeFile(entry / kArchiveFile, bytes);
         }},
        // Same size and head: the VM would map it and can crash on what lies past its header.
        {"body overwritten past the head",
         [](const fs::path& entry) {
             std::string bytes = readFile(entry / kArchiveFile);
             ASSERT_GT(bytes.size(), 300u * 1024);
             for (size_t i = 100 * 1024; i < 300 * 1024; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             writeFile(entry / kArchiveFile, bytes);
         }},
        {"entry is a link",
         [this](const fs::path& entry) {
             fs::path elsewhere = ws->dir() / "elsewhere";
             fs::remove_all(elsewhere);
             fs::rename(entry, elsewhere);
             fs::create_directory_symlink(elsewhere, entry);
         }},
        {"archive is a link",
         [this](const fs::path& entry) {
             fs::path elsewhere = ws->dir() / "elsewhere.aot";
             fs::remove(elsewhere);
             fs::rename(entry / kArchiveFile, elsewhere);
             fs::create_symlink(elsewhere, entry / kArchiveFile);
         }},
        {"another user's archive",
         [](const fs::path& entry) {
             if (geteuid() == 0) {
                 ASSERT_EQ(chown((entry / kArchiveFile).c_str(), 65534, 65534), 0);
             } else {
                 fs::permissions(entry / kArchiveFile, fs::perms::others_write, fs::perm_options::add);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (archives().empty()) {
            startQuietly(launcher);
            awaitMaker();
        }
        ASSERT_EQ(archives().size(), 1u);
        fs::path entry = archives()[0];
        c.spoil(entry);
        startQuietly(launcher);
        awaitMaker();
        // A new, sound archive in the same place, used by the next start.
        ASSERT_EQ(archives().size(), 1u);
        EXPECT_FALSE(fs::is_symlink(archives()[0]));
        EXPECT_FALSE(fs::is_symlink(archives()[0] / kArchiveFile));
        // The VM writes the archive with its own mode; in the cache it is the user's alone.
        EXPECT_EQ(
            fs::status(archives()[0] / kArchiveFile).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
        EXPECT_TRUE(fromArchive(launcher));
    }
}

TEST_F(StartupArchiveOnLinux, TwoRacingFirstStartsLeaveOneGoodArchive) {
    std::string launcher = pack("app", "payload.cache = 1\nstartup.cache = 1\n");
    LaunchCommand first = ws->command(launcher, {}, environment());
    LaunchCommand second = ws->command(launcher, {}, environment());
    BackgroundProcess a(first.argv, first.environment);
    BackgroundProcess b(second.argv, second.environment);
    EXPECT_EQ(a.wait().exitCode, 0);
    EXPECT_EQ(b.wait().exitCode, 0);
    awaitMaker();
    ASSERT_EQ(archives().size(), 1u);
    EXPECT_TRUE(fromArchive(launcher));
}

// System.exit(0) from main is a run that succeeded though main never returned: the VM's exit code says so.
TEST_F(StartupArchiveOnLinux, ARunEndedBySystemExitZeroMakesAnArchive) {
    std::string launcher = pack("app", "payload.cache = 1\nstartup.cache = 1\n");
    ProcessResult result = ws->run(launcher, {}, environment("exit0"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    awaitMaker();
    ASSERT_EQ(archives().size(), 1u);
    EXPECT_TRUE(fromArchive(launcher));
}

TEST_F(StartupArchiveOnLinux, NoArchiveFromAFailingStartAPerStartClassPathOrJava17) {
    struct Case {
        const char* name;
        std::string settings;
        const char* mode;
        const char* logged;
    };
    const Case cases[] = {
        {"exception in main", "payload.cache = 1\nstartup.cache = 1\n", "throw", "the run did not succeed"},
        {"System.exit(3)", "payload.cache = 1\nstartup.cache = 1\n", "exit", "the run did not succeed"},
        {"extracted per start", "payload.cache = 0\nstartup.cache = 1\n", "",
         "startup archive: off: the class path names files extracted for this start alone"},
        {"JDK 17", "payload.cache = 1\nstartup.cache = 1\njvm.search = B" + kJdk17 + "\n", "",
         "startup archive: off: Java 17"},
        {"key off", "payload.cache = 1\nstartup.cache = 0\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cacheDirectory());
        fs::remove_all(ws->tmpDir());
        fs::create_directories(ws->tmpDir());
        std::string launcher = pack("app", c.settings);
        ProcessResult result = ws->run(launcher, {}, environment(c.mode));
        EXPECT_EQ(result.exitCode == 0, std::string(c.mode).empty()) << result.err;
        EXPECT_TRUE(hiddenNames().empty());
        EXPECT_TRUE(archives().empty());
        if (*c.logged) {
            bool found = false;
            for (const auto& file : fs::recursive_directory_iterator(ws->tmpDir()))
                if (file.is_regular_file() && readFile(file.path()).find(c.logged) != std::string::npos) found = true;
            EXPECT_TRUE(found) << "the log does not say: " << c.logged;
        }
    }
}

}  // namespace
}  // namespace e2e
