// Java applications started by the Linux launcher on the real JDK: arguments,
// system properties, VM options and class path, and every way a launch ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "Harness.h"
#include "LaunchCases.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

// JDK home the tests pack in after the search kind letter "B", hand over as JAVA_HOME, or borrow
// the lib directory of; the whole suite needs a 64-bit Java 17 runtime installed at this path.
const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

// Message table added to every packed configuration, so failing starts print these short texts and
// tests can compare stderr exactly; {0} takes the detail, e.g. 1006 with /ws/missing.jar gives
// "Missing class path entry /ws/missing.jar", and 1016 gives the "No Java 64" of the
// unusable-runtime cases.
const char kMessages[] =
    "message.1005 = VM failed\n"
    "message.1006 = Missing class path entry {0}\n"
    "message.1008 = Missing variable {0}\n"
    "message.1009 = Preparation failed {0}\n"
    "message.1010 = No main class\n"
    "message.1011 = No main method\n"
    "message.1016 = No Java {0}\n"
    "message.1019 = Check the variable\n"
    "message.1021 = Runtime unusable\n";

// Each test packs the launcher with its own configuration and then starts it: the test application
// writes what it received to the record file, and the launcher writes its log into the workspace's
// temp directory.
class LaunchOnLinux : public LinuxWorkspaceFixture {
protected:
    void SetUp() override {
        LinuxWorkspaceFixture::SetUp();
        // When the base set-up skipped the test, nothing more is prepared.
        if (IsSkipped()) return;
        // Record file path, handed to the application through ZELTO_TEST_RECORD at every start.
        record = (ws->dir() / "record.txt").string();
    }

    // Packs the test application's jar with the given extra configuration.
    void pack(const std::string& config, std::vector<std::string> extra = {}) {
        // `extra` is taken by value, so adding the test jar here leaves the caller's list as it
        // was.
        extra.push_back("--file");
        extra.push_back(ZELTO_TEST_APP_JAR);
        // Every configuration starts with app.type = 2 and the message table, then the test's own
        // keys; a non-zero pack exit fails with the packer's stderr.
        ProcessResult packed = ws->pack(std::string("app.type = 2\n") + kMessages + config, launcher, extra);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }
    void packWithJdk(const std::string& config = "", std::vector<std::string> extra = {}) {
        // Puts the search entry for kJdk ahead of the given keys, so most tests start on the real
        // JDK.
        pack("jvm.search = B" + kJdk + "\n" + config, extra);
    }

    // The caller's variables are kept, but ZELTO_TEST_RECORD and ZELTO_LOG are always set here and
    // replace any of the same name.
    ProcessResult start(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
        env["ZELTO_TEST_RECORD"] = record;
        env["ZELTO_LOG"] = "yes";
        return ws->run(launcher, args, env);
    }

    std::string recorded() const { return readFile(record); }
    // Each start writes a log of its own: a test that starts several times reads the latest only.
    void removeLogs() const {
        // rfind with position 0 is a prefix test: only files whose names begin with tvk_nlog_ are
        // removed.
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) std::filesystem::remove(entry.path());
    }
    // Returns the first log file the directory listing yields, whose order is unspecified; with
    // several logs present it may be any of them, hence removeLogs before each start in the loops.
    // Empty when there is no log.
    std::string log() const {
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return {};
    }
    // Collects the values of "arg N: ..." lines in the order written; `.` stops at the line end,
    // so an empty argument comes back as an empty string.
    std::vector<std::string> recordedArgs() const {
        std::vector<std::string> args;
        std::regex line("arg \\d+: (.*)");
        std::string text = recorded();
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) args.push_back((*it)[1]);
        return args;
    }
    // Value of the first "prop <name>: ..." line, or the text "<absent>" when the application
    // recorded no such property.
    std::string recordedProperty(const std::string& name) const {
        std::smatch match;
        std::string text = recorded();
        return std::regex_search(text, match, std::regex("prop " + name + ": (.*)\n")) ? match[1].str() : "<absent>";
    }
    std::string classPath() const {
        std::smatch match;
        std::string text = recorded();
        return std::regex_search(text, match, std::regex("classpath: (.*)\n")) ? match[1].str() : "<absent>";
    }
    // VM options come from the launcher's log, not the record, so they show the exact order the
    // launcher passed them in.
    std::vector<std::string> vmOptions() const {
        std::vector<std::string> options;
        std::string text = log();
        std::regex line("vmoption \\d+: (.*)\n");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) options.push_back((*it)[1]);
        return options;
    }

    std::string record;
};

// Main gets five leading values, the launcher's path, then the command line; the recorded pid
// equals the launcher's own, so the VM ran inside the launcher's process.
TEST_F(LaunchOnLinux, MainRunsInTheLaunchersProcessWithEightArguments) {
    packWithJdk();
    ProcessResult r = start({"one", "two"});
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    // With no extra keys the leading values are "false", three empty strings and "false"; "one"
    // and "two" follow the launcher path unchanged.
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{"false", "", "", "", "false", launcher, "one", "two"}));
    EXPECT_NE(recorded().find("pid: " + std::to_string(r.pid) + "\n"), std::string::npos) << recorded();
    EXPECT_NE(recorded().find("main done"), std::string::npos);
}

TEST_F(LaunchOnLinux, LauncherPropertiesComeFirstInTheirOrder) {
    packWithJdk("vm.options = -Dtest.option=1\n");
    // A UTF-8 LANG with LC_ALL, LC_CTYPE and MANPATH emptied is the case where the console code
    // page property is given (see the MANPATH test below).
    ProcessResult r = start({}, {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"MANPATH", ""}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> options = vmOptions();
    // Nine options: seven launcher properties, the configured -Dtest.option=1, and the class path.
    ASSERT_EQ(options.size(), 9u) << log();
    // Semaphore name is the launcher path plus "0" with each '/' made '_', e.g. /tmp/ws/app gives
    // _tmp_ws_app0.
    std::string semaphoreName = launcher + "0";
    std::replace(semaphoreName.begin(), semaphoreName.end(), '/', '_');
    EXPECT_EQ(options[0], "-Dzelto.semaphoreName=" + semaphoreName);
    EXPECT_EQ(options[1], "-Dzelto.moduleName=" + launcher);
    // The temp directory name varies per start, so only its prefix under the launcher temp dir is
    // checked.
    EXPECT_EQ(options[2].rfind("-Dzelto.tempDir=" + ws->launcherTempDir().string() + "/zto", 0), 0u) << options[2];
    // The unextracted position equals the launcher file's size in bytes.
    EXPECT_EQ(options[3], "-Dzelto.unextractedPosition=" + std::to_string(std::filesystem::file_size(launcher)));
    EXPECT_EQ(options[4], "-Dzelto.userVmOptions=" + (ws->dir() / "config" / "app" / "app.vmoptions").string());
    EXPECT_EQ(options[5], "-Dzelto.consoleCodepage=cp65001");
    // Where the runtime library asks for a restart: a file in this start's own temp directory.
    EXPECT_EQ(options[6],
              "-Dzelto.restartFile=" + options[2].substr(std::string("-Dzelto.tempDir=").size()) + "/zelto.restart");
    // The configured option follows all launcher properties.
    EXPECT_EQ(options[7], "-Dtest.option=1");
    // The class path option comes last and points into the launcher temp directory.
    EXPECT_EQ(options[8].rfind("-Djava.class.path=" + ws->launcherTempDir().string(), 0), 0u) << options[8];
    // The test jar was extracted into a zto...tmp_dirN directory, e.g.
    // /tmp/zto4f2.tmp_dir7/testapp.jar.
    EXPECT_TRUE(std::regex_match(classPath(), std::regex(".*/zto[^/]*\\.tmp_dir\\d+/testapp\\.jar"))) << classPath();
}

// A share of the machine's memory becomes -Xmx ahead of the configured options, so an explicit -Xmx still wins; the
// VM really gets it (Runtime.maxMemory, within the collector's own rounding down).
TEST_F(LaunchOnLinux, TheHeapIsAShareOfTheMemoryUnlessAnOptionSetsIt) {
    // Expected heap per configuration: 100% capped by a 300 MB ceiling gives 300; an explicit
    // -Xmx128m gives 128; a 1% share with a 200000 MB floor still ends at the 200 MB ceiling.
    const struct {
        const char* config;
        std::vector<std::string> extra;
        long long megabytes;
    } cases[] = {
        {"vm.heap.percent = 100\nvm.heap.ceiling = 300\n", {}, 300},
        {"vm.heap.percent = 100\nvm.heap.ceiling = 300\nvm.options = -Xmx128m\n", {}, 128},
        {"vm.heap.percent = 1\nvm.heap.floor = 200000\nvm.heap.ceiling = 200\n", {}, 200},
    };
    // Record and logs are removed first so each case reads only its own start.
    for (const auto& c : cases) {
        std::filesystem::remove(record);
        removeLogs();
        packWithJdk(c.config, c.extra);
        ProcessResult r = start({});
        ASSERT_EQ(r.exitCode, 0) << c.config << r.err << log();
        std::smatch match;
        std::string text = recorded();
        ASSERT_TRUE(std::regex_search(text, match, std::regex("maxMemory: (\\d+)\n"))) << text;
        long long maxMemory = std::stoll(match[1].str());
        // Accepts 90% to 100% of the size: for 300 MB, 283115520 to 314572800 bytes.
        EXPECT_LE(maxMemory, c.megabytes * 1024 * 1024) << c.config;
        EXPECT_GE(maxMemory, c.megabytes * 1024 * 1024 * 9 / 10) << c.config;
        std::vector<std::string> options = vmOptions();
        // Finds the first -Xmx; everything before it must be a -Dzelto. property.
        auto heap =
            std::find_if(options.begin(), options.end(), [](const std::string& o) { return o.rfind("-Xmx", 0) == 0; });
        ASSERT_NE(heap, options.end()) << log();
        EXPECT_TRUE(std::all_of(options.begin(), heap, [](const std::string& o) {
            return o.rfind("-Dzelto.", 0) == 0;
        })) << "only the launcher's properties come before it";
    }
}

// The user's own options file (in a folder named for app.id, else the main class, else "app" as here) comes after the
// one beside the launcher, so its -Xmx wins; one that another user could have written is passed over with a log line.
TEST_F(LaunchOnLinux, TheUsersOwnOptionsFileComesLast) {
    // The installed options file beside the launcher asks for 200 MB, the user's file for 160 MB.
    packWithJdk("vm.heap.percent = 100\nvm.heap.ceiling = 300\n");
    writeFile(launcher + ".vmoptions", "-Xmx200m\n-Dtest.installed=1\n");
    std::filesystem::path user = ws->dir() / "config" / "app" / "app.vmoptions";
    std::filesystem::create_directories(user.parent_path());
    // The folder is limited to its owner so only the file's own mode decides each case.
    std::filesystem::permissions(user.parent_path(), std::filesystem::perms::owner_all);
    // Owner-only read/write: the user file is read and its -Xmx160m is the later one; with
    // others_write added it is passed over, so the installed -Xmx200m is last and test.user is
    // absent.
    const struct {
        std::filesystem::perms mode;
        const char* xmx;
        bool read;
    } cases[] = {
        {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, "-Xmx160m", true},
        {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
             std::filesystem::perms::others_write,
         "-Xmx200m", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(record);
        removeLogs();
        // Rewritten each pass, then its mode set, so the second case starts from the same
        // contents.
        writeFile(user.string(), "# mine\n-Xmx160m\n-Dtest.user=1\n");
        std::filesystem::permissions(user, c.mode);
        ProcessResult r = start({});
        ASSERT_EQ(r.exitCode, 0) << r.err << log();
        std::vector<std::string> options = vmOptions();
        std::vector<std::string> heaps;
        for (const std::string& o : options)
            if (o.rfind("-Xmx", 0) == 0) heaps.push_back(o);
        ASSERT_FALSE(heaps.empty()) << log();
        EXPECT_EQ(heaps.back(), c.xmx);
        EXPECT_EQ(recordedProperty("test.user"), c.read ? "1" : "<absent>");
        EXPECT_EQ(recordedProperty("test.installed"), "1");
        // The log line appears exactly when the file was passed over.
        EXPECT_EQ(log().find("user vmoptions file " + user.string() + " is not this user's own") != std::string::npos,
                  !c.read);
    }
}

// A file the user's own options file includes gets that file's checks: one that another user could have written is
// passed over with a log line, as the user's file itself would be.
TEST_F(LaunchOnLinux, AFileTheUsersOwnFileIncludesIsCheckedAlike) {
    packWithJdk("");
    std::filesystem::path user = ws->dir() / "config" / "app" / "app.vmoptions";
    std::filesystem::path included = ws->dir() / "config" / "app" / "more.vmoptions";
    std::filesystem::create_directories(user.parent_path());
    std::filesystem::permissions(user.parent_path(), std::filesystem::perms::owner_all);
    // The user file names the other file by absolute path with -include-options.
    writeFile(user.string(), "-Dtest.user=1\n-include-options " + included.string() + "\n");
    std::filesystem::permissions(user, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Pass one leaves the included file owner-only, pass two adds others_write, which must drop
    // test.included while test.user still arrives.
    for (bool open : {false, true}) {
        std::filesystem::remove(record);
        removeLogs();
        writeFile(included.string(), "-Dtest.included=1\n");
        std::filesystem::permissions(included,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         (open ? std::filesystem::perms::others_write : std::filesystem::perms::none));
        ProcessResult r = start({});
        ASSERT_EQ(r.exitCode, 0) << r.err << log();
        EXPECT_EQ(recordedProperty("test.user"), "1");
        EXPECT_EQ(recordedProperty("test.included"), open ? "<absent>" : "1") << log();
        EXPECT_EQ(
            log().find("included vmoptions file " + included.string() + " is not this user's own") != std::string::npos,
            open);
    }
}

// Monitoring tools (jps, jcmd VM.command_line) read sun.java.command: the application's main class or configured
// name with its arguments, as `java` gives them, after the launcher's own properties.
TEST_F(LaunchOnLinux, TheApplicationsCommandIsWhatMonitoringToolsShow) {
    // Quotes of app.arguments go and the words are joined by blanks, so 'y z' shows as "y z" and
    // the start's own "one" follows; app.id replaces the main class; with neither key there is no
    // property.
    const struct {
        const char* config;
        const char* command;  // the property's value, or "<absent>"
    } cases[] = {
        {"main.class = com.example.App\napp.arguments = x 'y z'\n", "com.example.App x y z one"},
        {"main.class = com.example.App\napp.id = my-editor\n", "my-editor one"},
        {"", "<absent>"},
    };
    for (const auto& c : cases) {
        // -Dtest.option=1 marks where the configured options begin, so the option before it can be
        // checked.
        packWithJdk(std::string("vm.options = -Dtest.option=1\n") + c.config);
        std::filesystem::remove(record);
        // Same clean-up as removeLogs.
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) std::filesystem::remove(entry.path());
        ProcessResult r = start({"one"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(recordedProperty("sun.java.command"), c.command) << c.config;
        std::vector<std::string> options = vmOptions();
        auto configured = std::find(options.begin(), options.end(), "-Dtest.option=1");
        ASSERT_NE(configured, options.end()) << log();
        // With a command, its property sits right before the configured options; without one, a
        // launcher property does.
        if (std::string(c.command) != "<absent>")
            EXPECT_EQ(*(configured - 1), std::string("-Dsun.java.command=") + c.command);
        else
            EXPECT_EQ((configured - 1)->rfind("-Dzelto.", 0), 0u) << *(configured - 1);
    }
}

// A non-empty MANPATH, even with a UTF-8 LANG, and a plain C locale each leave the code page
// property out.
TEST_F(LaunchOnLinux, ManpathOrANonUtf8LocaleLeavesOutTheCodePage) {
    packWithJdk();
    ASSERT_EQ(start({}, {{"LANG", "C.UTF-8"}, {"MANPATH", "/x"}}).exitCode, 0);
    EXPECT_EQ(recordedProperty("zelto.consoleCodepage"), "<absent>");
    ASSERT_EQ(start({}, {{"LANG", "C"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"MANPATH", ""}}).exitCode, 0);
    EXPECT_EQ(recordedProperty("zelto.consoleCodepage"), "<absent>");
}

// ${ZT_ARG} is filled from the environment; with vm.jswitches set, -J arguments become VM options
// and are taken out of main's arguments.
TEST_F(LaunchOnLinux, ConfiguredArgumentsAndJSwitches) {
    packWithJdk("app.arguments = x 'y z' ${ZT_ARG}\nvm.jswitches = 1\nmain.class = com.example.App\n");
    ProcessResult r = start({"-J-Dtest.fromJ=1", "one", "-J-Xss2m"}, {{"ZT_ARG", "fromEnv"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Index 1 now holds the main class; configured arguments x, "y z" and fromEnv come before the
    // command line's "one", and neither -J argument reaches main.
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{"false", "com.example.App", "", "", "false", launcher, "x",
                                                        "y z", "fromEnv", "one"}));
    EXPECT_EQ(recordedProperty("test.fromJ"), "1");
}

// Without vm.jswitches, a -J argument is an ordinary argument for main and sets no property.
TEST_F(LaunchOnLinux, WithoutKey125JSwitchesReachMainOnly) {
    packWithJdk();
    ASSERT_EQ(start({"-J-Dtest.fromJ=1"}).exitCode, 0);
    EXPECT_EQ(recordedArgs().back(), "-J-Dtest.fromJ=1");
    EXPECT_EQ(recordedProperty("test.fromJ"), "<absent>");
}

TEST_F(LaunchOnLinux, LeadingArgumentsFromKeys102To107) {
    std::filesystem::create_directories(ws->dir() / "data");
    // Relative main.path1 and the variable in main.path2 are both resolved; main.flag turns the
    // fifth value into "true".
    packWithJdk(
        "main.path1.enabled = 1\nmain.path1 = data\nmain.path2.enabled = 1\nmain.path2 = ${ZT_DIR}/x\n"
        "main.flag = 1\n");
    ASSERT_EQ(start({}, {{"ZT_DIR", "/opt/zt"}}).exitCode, 0);
    std::vector<std::string> args = recordedArgs();
    ASSERT_GE(args.size(), 5u);
    // The relative "data" comes back as the workspace's data directory.
    EXPECT_EQ(args[2], (ws->dir() / "data").string());
    EXPECT_EQ(args[3], "/opt/zt/x");
    EXPECT_EQ(args[4], "true");
}

TEST_F(LaunchOnLinux, OptionsFileIncludesDirectivesAndASelfInclude) {
    std::string include = (ws->dir() / "more.vmoptions").string();
    // An indented comment line is skipped; trailing blanks of an option are dropped but inner
    // blanks kept; -classpath/a adds to the class path.
    writeFile(launcher + ".vmoptions",
              "-Dtest.file=1\n   # a comment\n-Dtest.spaced=a b  \n-classpath/a /from/file\n"
              "-include-options " +
                  include + "\n");
    // This file includes itself and then the first file again; the start still succeeds and logs
    // the self-include.
    writeFile(include,
              "-Dtest.included=1\n-include-options " + include + "\n-include-options " + launcher + ".vmoptions\n");
    packWithJdk("vm.options = -Dtest.key=1 -classpath/a /from/key\n");
    ProcessResult r = start({});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(recordedProperty("test.file"), "1");
    EXPECT_EQ(recordedProperty("test.key"), "1");
    EXPECT_EQ(recordedProperty("test.spaced"), "a b");  // one option, blanks kept
    EXPECT_EQ(recordedProperty("test.included"), "1");
    // The file's -classpath/a entry follows the test jar at the very end of the class path.
    EXPECT_TRUE(std::regex_match(classPath(), std::regex(".*testapp\\.jar:/from/file"))) << classPath();
    EXPECT_NE(log().find("includes itself"), std::string::npos);
}

TEST_F(LaunchOnLinux, IncludeFileIsFoundFromTheWorkingDirectory) {
    std::filesystem::create_directories(ws->dir() / "work");
    writeFile(ws->dir() / "work" / "inc.vmoptions", "-Dtest.relative=1\n");
    // A relative include name is opened from working.dir, here the workspace's work directory.
    packWithJdk("working.dir = work\nvm.options = -include-options inc.vmoptions\n");
    ASSERT_EQ(start({}).exitCode, 0);
    EXPECT_EQ(recordedProperty("test.relative"), "1");
}

// The launcher's own options file and the include it names share a name; the
// include is opened from the working directory, so it is another file.
TEST_F(LaunchOnLinux, AnIncludeNamedLikeTheOptionsFileIsReadFromTheWorkingDirectory) {
    std::filesystem::create_directories(ws->dir() / "work");
    std::string name = std::filesystem::path(launcher).filename().string() + ".vmoptions";
    // The include has the options file's own name but resolves to work/<name>, a different file.
    writeFile(launcher + ".vmoptions", "-Dtest.file=1\n-include-options " + name + "\n");
    // This second file names itself again, which gives the self-include log line.
    writeFile(ws->dir() / "work" / name, "-Dtest.relative=1\n-include-options " + name + "\n");
    packWithJdk("working.dir = work\n");
    ProcessResult r = start({});
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    EXPECT_EQ(recordedProperty("test.file"), "1");
    EXPECT_EQ(recordedProperty("test.relative"), "1") << log();
    EXPECT_NE(log().find("includes itself"), std::string::npos);  // the second file's own include
}

// Users set these variables for proxies, certificates and agents; the runtime
// then prints a "Picked up ..." line before its version.
class PickedUpBanner : public LaunchOnLinux, public ::testing::WithParamInterface<const char*> {};

TEST_P(PickedUpBanner, LeavesTheRuntimesVersionReadable) {
    // With a minimum version bound the start logs the runtime's version it read.
    pack("jvm.search = EJAVA_HOME\njava.version.min = 1.8\n");
    // One of the variables is set, so java prints its "Picked up ..." line ahead of the version
    // line.
    ProcessResult r = start({}, {{"JAVA_HOME", kJdk}, {GetParam(), "-Xmx256m"}});
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    // The version must still parse as 17 despite the extra line.
    EXPECT_TRUE(std::regex_search(log(), std::regex("Java version: 17[.0-9]*\n"))) << log();
    // The version was cached: the next start does not run java again.
    for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
        if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) std::filesystem::remove(entry.path());
    // With logs removed, a second start that logs no version line shows the cached value was used.
    ASSERT_EQ(start({}, {{"JAVA_HOME", kJdk}, {GetParam(), "-Xmx256m"}}).exitCode, 0);
    EXPECT_EQ(log().find("Java version:"), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(Linux, PickedUpBanner,
                         ::testing::Values("JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Drops leading underscores for the test name, e.g. _JAVA_OPTIONS
                             // gives JAVA_OPTIONS; the three names stay distinct.
                             std::string name = info.param;
                             return name.substr(name.find_first_not_of('_'));
                         });

// One class path setting and the outcome it must give.
struct EntryCase {
    const char* name;
    std::string classPathSpec;  // '@' stands for the workspace directory
    int exitCode;
    std::string stderrText;     // for failures
    std::string classPathTail;  // for successes, regex of what follows "testapp.jar:" (no empty last entry)
};

class ClassPathEntries : public LaunchOnLinux, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ClassPathEntries, AddWhatTheyNameOrFailWhenRequired) {
    std::string dir = ws->dir().string();
    // The jars are created out of order, b before a, so the expected a, b then zip order shows the
    // launcher sorts them.
    std::filesystem::create_directories(ws->dir() / "libs");
    writeFile(ws->dir() / "libs" / "b.jar", "");
    writeFile(ws->dir() / "libs" / "a.jar", "");
    writeFile(ws->dir() / "libs" / "c.zip", "");
    writeFile(ws->dir() / "exists.jar", "");
    // '@' in the spec becomes the workspace path before packing.
    std::string entries = std::regex_replace(GetParam().classPathSpec, std::regex("@"), dir);
    packWithJdk("classpath = " + entries + "\n");
    ProcessResult r =
        start({}, {{"ZT_QUOTED", "\"" + dir + "/q.jar\""}, {"ZT_PLAIN", dir + "/p.jar:"}, {"ZT_DIR", dir}});
    ASSERT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    if (GetParam().exitCode != 0) {
        // The "\n\nLog: ..." trailer is cut so stderr must equal the message plus one newline.
        EXPECT_EQ(std::regex_replace(r.err, std::regex("\n\nLog: .*\n"), "\n"),
                  std::regex_replace(GetParam().stderrText, std::regex("@"), dir) + "\n");
        return;
    }
    std::string tail = std::regex_replace(GetParam().classPathTail, std::regex("@"), dir);
    // With an empty tail the class path must end with the test jar.
    EXPECT_TRUE(std::regex_match(classPath(), std::regex(".*testapp\\.jar" + (tail.empty() ? "" : ":" + tail))))
        << classPath();
}

// As the case names show, the digit after the kind letter marks an entry required (1) or optional
// (0), and ';' separates entries; an optional missing file is still listed, an undefined optional
// variable adds nothing, and the quotes and trailing ':' of the variables leave no empty entry.
INSTANTIATE_TEST_SUITE_P(
    Linux, ClassPathEntries,
    ::testing::Values(
        EntryCase{"RequiredFileExists", "A1@/exists.jar", 0, "", "@/exists\\.jar"},
        EntryCase{"RequiredFileMissing", "A1@/missing.jar", 1, "Missing class path entry @/missing.jar", ""},
        EntryCase{"OptionalFileMissing", "A0@/missing.jar;D1@/exists.jar", 0, "", "@/missing\\.jar:@/exists\\.jar"},
        EntryCase{"VariableQuotesRemoved", "E1ZT_QUOTED;E0ZT_PLAIN", 0, "", "@/q\\.jar:@/p\\.jar"},
        EntryCase{"RequiredVariableUndefined", "E1ZT_UNDEFINED", 1, "Missing variable ZT_UNDEFINED", ""},
        EntryCase{"OptionalVariableUndefined", "E0ZT_UNDEFINED", 0, "", ""},
        EntryCase{"DirectoryJarsThenZips", "S1@/libs", 0, "", "@/libs/a\\.jar:@/libs/b\\.jar:@/libs/c\\.zip"},
        EntryCase{"RequiredDirectoryMissing", "S1@/nolibs", 1, "Missing class path entry @/nolibs", ""},
        EntryCase{"ExpandedValue", "A1${ZT_DIR}/exists.jar", 0, "", "@/exists\\.jar"}),
    [](const auto& info) { return std::string(info.param.name); });

// An exception from main: exit 1, the exception's text on stderr, then message 1005 with the log
// trailer.
TEST_F(LaunchOnLinux, ExceptionInMainShowsMessage1005) {
    packWithJdk();
    ProcessResult r = start({}, {{"ZELTO_TEST_MAIN", "throw"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("java.lang.IllegalStateException: requested failure"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("VM failed\n\nLog: "), std::string::npos) << r.err;
    EXPECT_NE(log().find("ERROR: an exception occured\nERROR: could not call main\n"), std::string::npos);
}

// The VM refuses this option and returns from creation (some errors make the VM
// end the process itself instead).
TEST_F(LaunchOnLinux, RejectedVmOptionFailsCreation) {
    // A 1k thread stack is refused by the VM, giving exit 1 and message 1005.
    packWithJdk("vm.options = -Xss1k\n");
    ProcessResult r = start({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("VM failed"), std::string::npos) << r.err;
    EXPECT_NE(log().find("ERROR: could not initialize JVM"), std::string::npos);
}

TEST_F(LaunchOnLinux, LauncherWaitsForNonDaemonThreads) {
    packWithJdk();
    // The application's extra thread outlives main by 1500 ms; the record shows it finished after
    // main and the start still ends with 0.
    ProcessResult r = start({}, {{"ZELTO_TEST_MAIN", "thread:1500"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(recorded().find("main done\nthread done\n"), std::string::npos) << recorded();
}

struct FirstRunCase {
    const char* name;
    // Whether the firstrun marker file exists before the start.
    bool marker;
    // Value of ZELTO_TEST_FIRSTRUN, telling the hook to return true, false or throw.
    const char* behaviour;
    bool mainRuns;
};

class FirstRun : public LaunchOnLinux, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, HookDecidesWhetherMainRuns) {
    std::filesystem::create_directories(ws->dir() / "inst" / ".tarvelkin");
    if (GetParam().marker) writeFile(ws->dir() / "inst" / ".tarvelkin" / "firstrun", "");
    // flavour i with install.dir makes the launcher look for the marker under inst/.tarvelkin.
    packWithJdk("flavour = i\ninstall.dir = " + (ws->dir() / "inst").string() + "\n");
    ProcessResult r = start({}, {{"ZELTO_TEST_FIRSTRUN", GetParam().behaviour}});
    // Exit 0 in every case, even when the hook stops or throws.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The hook is called only when the marker exists; "false" and "throw" keep main from running.
    EXPECT_EQ(recorded().find("firstRun called") != std::string::npos, GetParam().marker);
    EXPECT_EQ(recorded().find("main done") != std::string::npos, GetParam().mainRuns);
    if (GetParam().mainRuns) {
        // When main runs, the property marks the start and tvkruntime.jar from the install
        // directory is on the class path.
        EXPECT_EQ(recordedProperty("zelto.isTarvelkin"), "true");
        EXPECT_NE(classPath().find((ws->dir() / "inst" / ".tarvelkin" / "tvkruntime.jar").string()), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, FirstRun,
                         ::testing::Values(FirstRunCase{"NoMarker", false, "false", true},
                                           FirstRunCase{"HookGoesOn", true, "true", true},
                                           FirstRunCase{"HookStops", true, "false", false},
                                           FirstRunCase{"HookThrows", true, "throw", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A runtime whose java answers -version but that has no VM library.
std::string fakeHome(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "bin");
    // The script prints a java -version style line on stderr; there is no lib directory, so no VM
    // library is found.
    writeFile(dir / "bin" / "java", "#!/bin/sh\necho 'openjdk version \"17.0.9\" 2023-10-17' >&2\n");
    // owner_all makes the script executable.
    std::filesystem::permissions(dir / "bin" / "java", std::filesystem::perms::owner_all);
    return dir.string();
}

class UnusableRuntime : public LaunchOnLinux, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(UnusableRuntime, ShowsTheMessagesOfItsSourceAndExits83) {
    std::string home = fakeHome(ws->dir() / "fakejre");
    // A located JVM is recorded as a directory under the user's registry, named by the java path
    // with each '/' written as %2F.
    if (GetParam().located)
        std::filesystem::create_directories(ws->dir() / "config/zelto/registry/SOFTWARE/quillmarsh/zelto/locatedjvms" /
                                            std::regex_replace(home + "/bin/java", std::regex("/"), "%2F"));
    pack("jvm.search = " + searchEntry(GetParam(), home, "/no/such/jre") + "\napp.type = 2\n");
    // ZT_JAVA serves the Variable case and a PATH starting at the fake bin the PathSearch case.
    ProcessResult r = start({}, {{"ZT_JAVA", home}, {"PATH", home + "/bin:/usr/bin:/bin"}});
    EXPECT_EQ(r.exitCode, 83);
    // After the log trailer is cut, stderr must be the case's messages, each ended by a newline,
    // e.g. "VM failed\n" for Registry.
    EXPECT_EQ(std::regex_replace(r.err, std::regex("\n\nLog: [^\n]*"), ""), messageLines(GetParam(), "\n")) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Linux, UnusableRuntime, ::testing::ValuesIn(unusableRuntimeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchOnLinux, LibraryAttemptsAreLoggedForEveryType) {
    std::string home = fakeHome(ws->dir() / "fakejre");
    // The configured type custom is tried first, then hotspot, client, server, classic and
    // jrockit.
    pack("jvm.search = B" + home + "\njvm.type = custom\n");
    ASSERT_EQ(start({}).exitCode, 83);
    std::string text = log();
    size_t at = 0;
    for (const char* type : {"custom", "hotspot", "client", "server", "classic", "jrockit"}) {
        std::string line = "Trying " + home + "/bin/../lib/" + type + "/libjvm.so (exists 0)\n";
        // Searching from the last hit checks the order; a miss makes `at` npos, so every later
        // type fails too.
        at = text.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << text;
    }
    // After the types, the private runtime's server library is tried through bin/../jre/bin.
    EXPECT_NE(text.find("Trying " + home + "/bin/../jre/bin/../lib/server/libjvm.so (exists 0)"), std::string::npos);
}

// A JDK whose bin directory has no VM library: its private runtime's library is
// loaded through <bin>/../jre/bin (here a runtime without a java of its own).
TEST_F(LaunchOnLinux, JdkFallsBackToItsPrivateRuntime) {
    std::string home = fakeHome(ws->dir() / "jdk");
    // jre/bin is empty and jre/lib links to the real JDK's lib, so the fallback path reaches a
    // real server library.
    std::filesystem::create_directories(ws->dir() / "jdk" / "jre" / "bin");
    std::filesystem::create_directory_symlink(kJdk + "/lib", ws->dir() / "jdk" / "jre" / "lib");
    pack("jvm.search = B" + home + "\n");
    ProcessResult r = start({"x"});
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    EXPECT_NE(log().find("Trying " + home + "/bin/../jre/bin/../lib/server/libjvm.so (exists 1)"), std::string::npos);
    EXPECT_EQ(recordedArgs().back(), "x");
}

// A product's own runtime made by jlink with --strip-native-commands: there is
// no java to ask, nor a bin directory; the release file gives the version, the
// bounds still apply, and its VM library starts the application in-process.
TEST_F(LaunchOnLinux, AJlinkRuntimeWithoutCommandsIsFoundAndStarted) {
    const std::string runtime = ZELTO_JLINK_RUNTIME;
    // Precondition: the jlink runtime has no bin directory at all.
    ASSERT_FALSE(std::filesystem::exists(runtime + "/bin"));
    pack("jvm.search = B" + runtime + "\njava.version.min = 11\n");
    ProcessResult r = start({"x"});
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    EXPECT_EQ(recordedArgs().back(), "x");
    // With no java to run, the version 17 comes from the runtime's release file.
    EXPECT_NE(log().find("got version from release file 17."), std::string::npos) << log();
    EXPECT_NE(log().find("Trying " + runtime + "/lib/server/libjvm.so (exists 1)"), std::string::npos) << log();
    // Its bin directory does not exist, so it is not put on PATH.
    EXPECT_EQ(log().find(runtime + "/bin\n"), std::string::npos) << log();

    // Above the maximum it is passed over like any other runtime.
    pack("jvm.search = B" + runtime + "\njava.version.max = 11\n");
    // Ends with 83, as the unusable-runtime cases do.
    EXPECT_EQ(start({}).exitCode, 83);
}

}  // namespace
}  // namespace e2e
