// The application restarting itself through the runtime library, by the Linux launcher on the real JDKs: the
// launcher starts its own executable again, with the same arguments and working directory, once the first process
// has ended; never in a loop.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <regex>
#include <sstream>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Jdk {
    const char* name;
    const char* home;
};

const Jdk kJdks[] = {{"Jdk17", "/usr/lib/jvm/java-17-openjdk-amd64"},
                     {"Temurin25", "/usr/lib/jvm/temurin-25-jdk-amd64"}};

struct StartLine {
    std::string pid, restarted, dir, args, instance, earlier;
    long long heap = 0;
};

class RestartOnLinux : public ::testing::TestWithParam<Jdk> {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(GetParam().home) / "bin" / "java")) GTEST_SKIP() << "no JDK at " << GetParam().home;
        ws = std::make_unique<Workspace>(Platform::Linux);
        if (ws->templatePath().empty()) GTEST_SKIP();
        launcher = ws->launcherName("app");
        record = ws->dir() / "record.txt";
        stop = ws->dir() / "stop";
        userOptions = ws->dir() / "config" / "restart-app" / "app.vmoptions";
    }

    void pack(const std::string& config = "") {
        std::string full = std::string("app.type = 2\napp.id = restart-app\njvm.search = B") + GetParam().home +
                           "\nmain.class = com.example.recorder.RestartApp\nmessage.1005 = VM failed\n" + config;
        ProcessResult packed = ws->packWithRuntime(full, launcher, {"--file", ZELTO_RECORDER_APP_JAR});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    std::map<std::string, std::string> environment(const std::string& mode,
                                                   std::map<std::string, std::string> more = {}) const {
        more["RECORDER_FILE"] = record.string();
        more["RESTART_MODE"] = mode;
        more["ZELTO_LOG"] = "yes";
        return more;
    }

    // Runs the first start; its output is read until every process that holds it (the restarted start too) ended.
    ProcessResult start(const std::string& mode, std::map<std::string, std::string> more = {},
                        const std::vector<std::string>& args = {}) const {
        return ws->run(launcher, args, environment(mode, std::move(more)));
    }

    std::vector<StartLine> starts() const {
        std::vector<StartLine> lines;
        std::istringstream text(readFile(record));
        std::regex form(
            "start pid=(\\d+) restarted=(\\w+) heap=(\\d+) dir=(.*) args=(\\[.*\\]) instance=(\\w+) "
            "earlier=(\\w+)");
        for (std::string line; std::getline(text, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, form)) continue;
            StartLine s{m[1], m[2], m[4], m[5], m[6], m[7], std::stoll(m[3])};
            lines.push_back(s);
        }
        return lines;
    }

    std::string logs() const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) all += readFile(entry.path());
        return all;
    }

    std::unique_ptr<Workspace> ws;
    std::string launcher;
    fs::path record, stop, userOptions;
};

// The new -Xmx, saved in the user's options by restart(options), is the heap of the new process; that process runs
// its main only once the first has ended, with the same arguments and working directory.
TEST_P(RestartOnLinux, RestartWithNewOptionsComesUpWithTheNewHeapOnceTheFirstHasEnded) {
    pack("vm.options = -Xmx96m\n");
    fs::create_directories(ws->dir() / "work");
    ProcessResult r;
    {
        InDirectory here(ws->dir() / "work");
        r = start("options", {{"RESTART_XMX", "200m"}}, {"one", "two words"});
    }
    ASSERT_EQ(r.exitCode, 0) << r.err << logs();
    std::vector<StartLine> lines = starts();
    ASSERT_EQ(lines.size(), 2u) << readFile(record) << logs();
    EXPECT_EQ(lines[0].restarted, "false");
    EXPECT_EQ(lines[1].restarted, "true");
    EXPECT_NE(lines[0].pid, lines[1].pid);
    EXPECT_EQ(lines[0].pid, std::to_string(r.pid));
    EXPECT_EQ(lines[1].earlier, "ended") << "the first process was still running";
    EXPECT_EQ(lines[1].args, lines[0].args);
    EXPECT_EQ(lines[0].args, "[one, two words]");
    EXPECT_EQ(lines[1].dir, lines[0].dir);
    EXPECT_EQ(lines[0].dir, (ws->dir() / "work").string());
    EXPECT_LE(lines[0].heap, 96LL << 20);
    EXPECT_LE(lines[1].heap, 200LL << 20);
    EXPECT_GE(lines[1].heap, (200LL << 20) * 9 / 10);
    EXPECT_EQ(readFile(userOptions), "-Xmx200m\n");
    EXPECT_TRUE(launcherTempDirectoriesBelow(ws->tmpDir()).empty()) << "both starts removed their temp directories";
}

// System.exit from a thread that is not main, and main returning after a request, both restart.
TEST_P(RestartOnLinux, EveryEndingOfTheVmRestartsWhenAsked) {
    pack();
    for (const char* mode : {"thread", "return"}) {
        fs::remove(record);
        ProcessResult r = start(mode);
        ASSERT_EQ(r.exitCode, 0) << mode << r.err << logs();
        std::vector<StartLine> lines = starts();
        ASSERT_EQ(lines.size(), 2u) << mode << readFile(record) << logs();
        EXPECT_EQ(lines[1].restarted, "true") << mode;
        EXPECT_EQ(lines[1].earlier, "ended") << mode;
    }
}

// The launcher's properties are its own: a first start whose environment says it is a restart (the VM reads
// _JAVA_OPTIONS after the launcher's options) is still a first start, and its restart still happens.
TEST_P(RestartOnLinux, ThePropertiesOfARestartComeOnlyFromTheLauncher) {
    pack();
    ProcessResult r = start("return", {{"_JAVA_OPTIONS", "-Dzelto.restarted=true"}});
    ASSERT_EQ(r.exitCode, 0) << r.err << logs();
    std::vector<StartLine> lines = starts();
    ASSERT_EQ(lines.size(), 2u) << readFile(record) << logs();
    EXPECT_EQ(lines[0].restarted, "false");
    EXPECT_EQ(lines[1].restarted, "true");
}

// Ctrl-C, a logout or a kill ends the application with a request pending: the user or the system ended it, and it
// stays ended. The first process decides (and logs) before it ends, so its log tells.
TEST_P(RestartOnLinux, AnApplicationEndedByASignalIsNotRestarted) {
    pack();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(record);
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) fs::remove(entry.path());
        LaunchCommand launch = ws->command(launcher, {}, environment("hold"));
        BackgroundProcess first(launch.argv, launch.environment);
        ASSERT_TRUE(
            pollUntil([&] { return readFile(record).find("requested") != std::string::npos || first.finished(); }));
        first.signal(signal);
        ProcessResult ended = first.wait(120);
        EXPECT_EQ(ended.exitCode, 128 + signal) << ended.err << logs();
        EXPECT_NE(logs().find("restart refused: the application was ended by a signal"), std::string::npos) << logs();
        EXPECT_EQ(logs().find("the launcher starts again"), std::string::npos) << logs();
        EXPECT_EQ(starts().size(), 1u) << readFile(record);
    }
}

// A restart whose VM cannot be created asks for nothing, and an application that restarts at every start is
// restarted once: the restarted start asking again at once is refused. In both cases every process has ended when
// the first one's output closes.
TEST_P(RestartOnLinux, ARestartNeverLoops) {
    pack();
    ProcessResult failed = start("options", {{"RESTART_XMX", "200m"}, {"RESTART_XSS", "1k"}});
    EXPECT_EQ(starts().size(), 1u) << readFile(record);
    EXPECT_EQ(std::regex_search(failed.err, std::regex("VM failed")), true) << failed.err << logs();
    EXPECT_NE(logs().find("could not initialize JVM"), std::string::npos) << logs();

    fs::remove(record);
    fs::remove(userOptions);
    for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
        if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) fs::remove(entry.path());
    ProcessResult always = start("always");
    std::vector<StartLine> lines = starts();
    // The guard refuses a restarted start that asks again within 10 seconds of its start; a machine loaded enough
    // to take longer than that for a whole start may let one more through, so the test allows a short chain and
    // fails on what a loop does (the unguarded launcher went past a hundred starts).
    ASSERT_GE(lines.size(), 2u) << readFile(record) << logs();
    ASSERT_LE(lines.size(), 4u) << readFile(record) << logs();
    EXPECT_EQ(lines[1].restarted, "true");
    EXPECT_NE(logs().find("restart refused: this start was a restart and asked again within 10 seconds"),
              std::string::npos)
        << logs();
}

// A single-instance application comes back as the instance: later starts hand over to the restarted process.
TEST_P(RestartOnLinux, ASingleInstanceApplicationRestartsAsTheInstance) {
    pack("single.instance = 1\n");
    LaunchCommand first = ws->command(launcher, {"first"}, environment("return", {{"RECORDER_STOP", stop.string()}}));
    BackgroundProcess process(first.argv, first.environment);
    ASSERT_TRUE(pollUntil([&] { return readFile(record).find("waiting") != std::string::npos; }, 120))
        << readFile(record) << logs();
    ProcessResult later = ws->run(launcher, {"later"}, environment("return"));
    EXPECT_EQ(later.exitCode, 0) << later.err;
    ASSERT_TRUE(pollUntil([&] { return readFile(record).find("handover") != std::string::npos; }, 120))
        << readFile(record) << logs();
    writeFile(stop, "");
    ASSERT_TRUE(pollUntil([&] { return processesNaming(launcher).empty(); }, 120));
    std::vector<StartLine> lines = starts();
    ASSERT_EQ(lines.size(), 2u) << readFile(record);
    EXPECT_EQ(lines[1].restarted, "true");
    EXPECT_EQ(lines[1].instance, "true");
    EXPECT_EQ(lines[1].args, "[first]");
    EXPECT_NE(readFile(record).find("handover [later]"), std::string::npos) << readFile(record);
}

INSTANTIATE_TEST_SUITE_P(Linux, RestartOnLinux, ::testing::ValuesIn(kJdks),
                         [](const ::testing::TestParamInfo<Jdk>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
