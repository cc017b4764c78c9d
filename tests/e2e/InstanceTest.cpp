// Starts of one launcher side by side: numbered instance names, and the
// single-instance hand-over of a second start's command line, with the test
// playing the running instance's Java side (it takes and deletes the file).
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

constexpr int kHangGuardSeconds = 90;
const char kHoldMs[] = "120000";

// Polls until `done` holds; false when the hang guard ran out first.
bool eventually(const std::function<bool()>& done) {
    return pollUntil(done, kHangGuardSeconds, std::chrono::milliseconds(20));
}

class Instance : public PlatformWorkspaceFixture {
protected:
    void SetUp() override {
        PlatformWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        if (windows() && !testDoublesBuilt()) GTEST_SKIP() << "Windows test doubles not built";
        // A name of its own, so that ending it by name on Windows hits no other test's launcher.
        launcher = ws->launcherName("inst-" + ws->dir().filename().string().substr(10));
    }

    void TearDown() override {
        for (auto& [process, record] : running) endRunning(*process, record);
        if (windows() && ws && !ws->templatePath().empty()) wineRun({"reg", "delete", kPidsKey, "/v", pathKey(), "/f"});
    }

    bool windows() const { return GetParam() == Platform::Windows; }
    static bool testDoublesBuilt() {
        auto path = [](const char* name, const char* fallback) {
            const char* value = std::getenv(name);
            return std::string(value && *value ? value : fallback);
        };
        return fs::exists(path("ZELTO_FAKE_JAVA_EXE", ZELTO_WINDOWS_BUILD_DIR "/bin/fake_java.exe")) &&
               fs::exists(path("ZELTO_FAKE_JVM_DLL", ZELTO_WINDOWS_BUILD_DIR "/fakejvm/jvm.dll"));
    }

    // Type 2 is quiet: messages go to standard error; type 1 shows them.
    void pack(bool singleInstance, int appType = 2) {
        std::string config = "app.type = " + std::to_string(appType) + "\nvm.jswitches = 1" +
                             "\nmessage.1009 = Preparation failed {0}\nmessage.caption = " + std::string(kCaption) +
                             "\n" + ws->runtimeConfig();
        if (singleInstance) config += "single.instance = 1\n";
        ProcessResult packed = ws->pack(config, launcher);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    fs::path record(const std::string& name) const { return ws->dir() / (name + ".txt"); }

    // Environment of one start: where its Java side records, and whether main stays up.
    std::map<std::string, std::string> environment(const std::string& recordName, bool hold) const {
        std::map<std::string, std::string> env = {{"ZELTO_LOG", "yes"}};
        if (!display.empty()) env["DISPLAY"] = display;
        if (windows()) {
            env["LC_ALL"] = "C.UTF-8";  // Wine reads the command line's UTF-8 by the locale
            env["ZELTO_FAKEJVM_LOG"] = windowsPath(record(recordName));
            if (hold) env["ZELTO_FAKEJVM"] = std::string("hold-main=") + kHoldMs;
        } else {
            env["ZELTO_TEST_RECORD"] = record(recordName).string();
            if (hold) env["ZELTO_TEST_MAIN"] = std::string("thread:") + kHoldMs;
        }
        return env;
    }

    // Arguments as the platform's command line carries them: on Windows one
    // text after the program name, on Linux an argument vector.
    std::vector<std::string> arguments(const std::vector<std::string>& linuxArgs,
                                       const std::string& windowsTail) const {
        if (!windows()) return linuxArgs;
        return windowsTail.empty() ? std::vector<std::string>{} : std::vector<std::string>{windowsTail};
    }

    BackgroundProcess& startBeside(const std::vector<std::string>& args, const std::string& recordName,
                                   bool hold = false, const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> env = environment(recordName, hold);
        for (const auto& [name, value] : extra) env[name] = value;
        LaunchCommand launch = ws->command(launcher, args, env);
        running.emplace_back(std::make_unique<BackgroundProcess>(launch.argv, launch.environment), recordName);
        return *running.back().first;
    }

    // A first start whose Java side stays up, once its main runs. Fatal when it
    // never gets there: every later step would wait out its guard.
    void startRunningInstance(const std::string& recordName, BackgroundProcess** started = nullptr) {
        BackgroundProcess& first = startBeside({}, recordName, true);
        if (started) *started = &first;
        ASSERT_TRUE(eventually([&] { return inMain(recordName) || first.finished(); })) << "main never ran";
        ASSERT_TRUE(inMain(recordName)) << first.wait(1).err << logs();
    }

    bool inMain(const std::string& recordName) const {
        std::string text = readFile(record(recordName));
        return text.find(windows() ? "CallStaticVoidMethod com/zelto/runtime/WinLauncher.main" : "main done") !=
               std::string::npos;
    }

    // A launcher system property as the Java side received it; "<absent>" when not.
    std::string property(const std::string& recordName, const std::string& name) const {
        std::string text = readFile(record(recordName));
        std::smatch match;
        std::string pattern = windows() ? "option \\d+: -D" + name + "=(.*)\n" : "prop " + name + ": (.*)\n";
        return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "<absent>";
    }

    // The running instance's process communication file, from its own property.
    fs::path commFile(const std::string& recordName) const {
        return ws->hostPath(property(recordName, "zelto\\.processCommFile"));
    }
    uint32_t processId(const std::string& recordName) const {
        std::smatch match;
        std::string file = commFile(recordName).filename().string();
        return std::regex_match(file, match, std::regex("zto_p(\\d+)\\.tmp")) ? std::stoul(match[1].str()) : 0;
    }

    // The executable's path as the launcher keys it: lower case on Windows.
    std::string pathKey() const {
        if (!windows()) return launcher;
        std::string key = windowsPath(launcher);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }
    std::string plainName() const {
        std::string name = pathKey();
        for (char& c : name)
            if (c == (windows() ? '\\' : '/')) c = '_';
        return name;
    }

    // Ends a start at once, as a crash would.
    void endRunning(BackgroundProcess& process, const std::string& recordName) {
        if (process.finished()) return;
        if (windows()) {
            uint32_t pid = processId(recordName);
            if (pid != 0)
                wineRun({"taskkill", "/F", "/PID", std::to_string(pid)});
            else
                wineRun({"taskkill", "/F", "/IM", fs::path(launcher).filename().string()});
        } else {
            process.kill();
        }
        process.wait(kHangGuardSeconds);
    }

    ProcessResult wineRun(std::vector<std::string> args) const {
        args.insert(args.begin(), std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh");
        return runProcess(args, {});
    }

    // The instance pid record: the recorded id, or 0 when there is none.
    uint32_t recordedPid() const {
        std::smatch match;
        if (windows()) {
            std::string out = wineRun({"reg", "query", kPidsKey, "/v", pathKey()}).out;
            return std::regex_search(out, match, std::regex("REG_DWORD\\s+0x([0-9a-fA-F]+)"))
                       ? std::stoul(match[1].str(), nullptr, 16)
                       : 0;
        }
        std::string escaped = std::regex_replace(launcher, std::regex("/"), "%2F");
        std::string value =
            readFile(ws->dir() / "config/zelto/registry/SOFTWARE/quillmarsh/zelto/pids" / ("=" + escaped));
        if (value.size() != 14 || value.compare(0, 10, "ZREG1 4 4\n") != 0) return 0;
        uint32_t pid = 0;
        for (int i = 13; i >= 10; --i) pid = (pid << 8) | static_cast<unsigned char>(value[i]);
        return pid;
    }

    // The directory a start was made in, as the launcher sees it.
    std::string shownDirectory(const fs::path& directory) const {
        return windows() ? windowsPath(directory) : directory.string();
    }

    // A hand-over file of one plain argument from a start made in the test's own directory.
    std::string handOverFile(const std::string& argument) const {
        return handOverFileBytes(argument, {argument}, shownDirectory(fs::current_path()));
    }

    // The test as the running instance's Java side: waits for a complete file,
    // takes its bytes and deletes it. Fatal when none arrives.
    void takeHandOver(const fs::path& file, std::string& bytes) const {
        const std::string end = utf16le("\nend\n");
        bool complete = eventually([&] {
            bytes = readFile(file);
            return bytes.size() >= end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
        });
        ASSERT_TRUE(complete) << "no hand-over arrived in " << file << logs();
        fs::remove(file);
    }

    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) texts.push_back(readFile(entry.path()));
        return texts;
    }
    std::string logs() const {
        std::string all;
        for (const std::string& text : logTexts()) all += "\n--- log ---\n" + text;
        return all;
    }
    // How many logs hold the line.
    int logsWith(const std::string& line) const {
        int count = 0;
        for (const std::string& text : logTexts())
            if (std::regex_search(text, std::regex("(^|\n)" + line + "\r?\n"))) ++count;
        return count;
    }
    // The log lines of the hand-over, without line ends, from the one log that has them.
    std::vector<std::string> handOverLines() const {
        for (const std::string& text : logTexts()) {
            if (text.find("other pid") == std::string::npos) continue;
            std::vector<std::string> lines;
            std::regex line("([^\r\n]*)\r?\n");
            for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
                lines.push_back((*it)[1]);
            auto from = std::find(lines.begin(), lines.end(), "single instance mode");
            return std::vector<std::string>(from, lines.end());
        }
        return {};
    }

    static constexpr const char* kPidsKey = "HKCU\\SOFTWARE\\quillmarsh\\zelto\\pids";
    static constexpr const char* kCaption = "Instance test message";

    std::string display;  // for starts whose messages are shown; none: no display
    std::vector<std::pair<std::unique_ptr<BackgroundProcess>, std::string>> running;
};

std::string paramName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

TEST_P(Instance, NumberedStartsTakeTheLowestFreeNumber) {
    pack(false);
    BackgroundProcess* first = nullptr;
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first", &first));
    ProcessResult second = ws->run(launcher, {}, environment("second", false));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    endRunning(*first, "first");
    ProcessResult third = ws->run(launcher, {}, environment("third", false));
    ASSERT_EQ(third.exitCode, 0) << third.err;

    EXPECT_EQ(property("first", "zelto\\.semaphoreName"), plainName() + "0");
    EXPECT_EQ(property("second", "zelto\\.semaphoreName"), plainName() + "1");
    EXPECT_EQ(property("third", "zelto\\.semaphoreName"), plainName() + "0");
    // Numbered starts never hand over: no pid record, no communication file.
    EXPECT_EQ(property("second", "zelto\\.processCommFile"), "<absent>");
    EXPECT_EQ(recordedPid(), 0u);
    for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
        EXPECT_EQ(entry.path().filename().string().rfind("zto_p", 0), std::string::npos) << entry.path();
}

struct TailCase {
    const char* name;
    std::vector<std::string> linuxArgs;
    std::string windowsTail;    // the command line after the quoted program path
    std::string linuxExpected;  // the first line
    std::string windowsExpected;
    std::vector<std::string> arguments;  // the exact records: what main gets
};

class HandOver : public Instance {
protected:
    void runCase(const TailCase& tail) {
        pack(true);
        ASSERT_NO_FATAL_FAILURE(startRunningInstance("first"));
        uint32_t firstPid = processId("first");
        ASSERT_NE(firstPid, 0u) << property("first", "zelto\\.processCommFile");
        fs::path typedIn = ws->dir() / "second start";
        fs::create_directories(typedIn);
        BackgroundProcess* started = nullptr;
        {
            InDirectory here(typedIn);
            started = &startBeside(arguments(tail.linuxArgs, tail.windowsTail), "second");
        }
        BackgroundProcess& second = *started;
        std::string bytes;
        ASSERT_NO_FATAL_FAILURE(takeHandOver(commFile("first"), bytes));
        ProcessResult ended = second.wait(kHangGuardSeconds);

        // Arguments first, so that a reader of the first line alone gets exactly them when they fit on it.
        EXPECT_EQ(bytes, handOverFileBytes(windows() ? tail.windowsExpected : tail.linuxExpected, tail.arguments,
                                           shownDirectory(fs::canonical(typedIn))));
        EXPECT_EQ(ended.exitCode, 0) << ended.err << logs();
        EXPECT_FALSE(fs::exists(record("second"))) << "the second start ran Java";
        EXPECT_EQ(recordedPid(), firstPid);
        std::vector<std::string> lines = handOverLines();
        ASSERT_GE(lines.size(), 2u) << logs();
        EXPECT_EQ(lines[1].rfind("semaphore name " + plainName() + ", code 183, value ", 0), 0u) << lines[1];
        lines.erase(lines.begin() + 1);
        std::string file = property("first", "zelto\\.processCommFile");
        EXPECT_EQ(lines, (std::vector<std::string>{"single instance mode", "other pid " + std::to_string(firstPid),
                                                   "notification via " + file, "waiting for notification semaphore",
                                                   "wait returned 0", "waiting for file deletion", "exiting"}))
            << logs();
    }
};

TEST_P(HandOver, QuotedArgumentWithABlankAndOthersArriveAsTyped) {
    runCase({"",
             {"a b", "-x", "", "caf\xC3\xA9", "\xF0\x9D\x84\x9E"},
             "  \"a b\"  -x \"\" caf\xC3\xA9 \xF0\x9D\x84\x9E  ",
             "\"a b\" -x \"\" caf\xC3\xA9 \xF0\x9D\x84\x9E",
             "\"a b\"  -x \"\" caf\xC3\xA9 \xF0\x9D\x84\x9E  ",
             {"a b", "-x", "", "caf\xC3\xA9", "\xF0\x9D\x84\x9E"}});
}

TEST_P(HandOver, NoArgumentsGiveEmptyLinesAndNoRecords) { runCase({"", {}, "", "", "", {}}); }

// No line of the tokenizer's rules can hold a line feed: the first line is left empty and
// the records carry the arguments; the directory line stays the directory.
TEST_P(HandOver, LineFeedsStayInsideTheirArguments) {
    runCase({"",
             {"line1\nline2", "other", "third arg"},
             "\"line1\nline2\" other \"third arg\"",
             "",
             "",
             {"line1\nline2", "other", "third arg"}});
}

TEST_P(HandOver, ALineFeedInAnArgumentCannotChooseTheDirectory) {
    runCase({"", {"notes\n/tmp/mal"}, "\"notes\n/tmp/mal\"", "", "", {"notes\n/tmp/mal"}});
}

TEST_P(HandOver, CarriageReturnsTabsBlanksAndQuotesArriveExactly) {
    runCase({"",
             {"cr\rmid", "tab\there", "  ", "", "say \"hi\""},
             "\"cr\rmid\" tab\there \"  \" \"\" 'say \"hi\"'",
             "",
             "",
             {"cr\rmid", "tab\there", "  ", "", "say \"hi\""}});
}

// Switches that become VM options reach neither main nor the listeners.
TEST_P(HandOver, JSwitchesAreWithheldAsFromMain) {
    runCase({"", {"-J-Xmx64m", "doc.txt"}, "-J-Xmx64m doc.txt", "doc.txt", "doc.txt", {"doc.txt"}});
}

// The arguments were not taken, and nobody else will take them: the start takes its file back and runs
// the application itself, as the new instance.
TEST_P(Instance, RunningInstanceGoneMidHandOverMakesTheStartTheNewInstance) {
    pack(true);
    BackgroundProcess* first = nullptr;
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first", &first));
    fs::path file = commFile("first");
    BackgroundProcess& second = startBeside({"x"}, "second");
    ASSERT_TRUE(eventually([&] { return fs::exists(file) || second.finished(); }));
    endRunning(*first, "first");
    ProcessResult ended = second.wait(kHangGuardSeconds);
    EXPECT_EQ(ended.exitCode, 0) << ended.err << logs();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(inMain("second")) << "the second start did not run as the new instance" << logs();
    EXPECT_EQ(logsWith("main process already released semaphore\\."), 1) << logs();
    EXPECT_EQ(logsWith("the running instance ended before it took the arguments: this start runs as the new "
                       "instance"),
              1)
        << logs();
}

// A file nobody takes while the instance runs: the start takes it back, says so and ends with exit code 1,
// never 0 for arguments that went nowhere.
TEST_P(Instance, ArgumentsNotTakenInTimeAreTakenBackAndReported) {
    pack(true);
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first"));
    fs::path file = commFile("first");
    ProcessResult second = ws->run(launcher, {"x"}, environment("second", false));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("did not take the arguments within 10 seconds. Nothing was handed over."),
              std::string::npos)
        << second.err << logs();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(record("second"))) << "the second start ran Java";
}

// A file left for the running instance (its start gave up waiting) when the instance ends instead: the start
// waiting behind it removes it and runs as the new instance.
TEST_P(Instance, FileLeftForAnInstanceThatEndsIsRemovedByTheStartBehindIt) {
    pack(true);
    BackgroundProcess* first = nullptr;
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first", &first));
    fs::path file = commFile("first");
    writeFile(file, "earlier");
    BackgroundProcess& behind = startBeside({"a"}, "behind");
    ASSERT_TRUE(eventually([&] { return logsWith("wait returned 0") == 1 || behind.finished(); })) << logs();
    endRunning(*first, "first");
    ProcessResult ended = behind.wait(kHangGuardSeconds);
    EXPECT_EQ(ended.exitCode, 0) << ended.err << logs();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(inMain("behind")) << "the start behind the file did not run as the new instance" << logs();
}

// An earlier file that nobody takes: the start behind it gives up with "21" and
// lets the next waiting start through, which then hands over.
TEST_P(Instance, EarlierFileNotTakenEndsWith21AndTheNextStartStillHandsOver) {
    pack(true);
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first"));
    fs::path file = commFile("first");
    writeFile(file, "earlier");
    BackgroundProcess& blocked = startBeside({"a"}, "blocked");
    ASSERT_TRUE(eventually([&] { return logsWith("wait returned 0") == 1 || blocked.finished(); })) << logs();
    BackgroundProcess& next = startBeside({"b"}, "next");
    ASSERT_TRUE(eventually([&] { return logsWith("waiting for notification semaphore") == 2 || next.finished(); }));
    ProcessResult failed = blocked.wait(kHangGuardSeconds);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("Preparation failed 21"), std::string::npos) << failed.err;
    EXPECT_EQ(logsWith(windows() ? "CreateFile failed 80" : "CreateFile failed 17"), 1) << logs();
    EXPECT_EQ(readFile(file), "earlier");
    fs::remove(file);
    std::string bytes;
    ASSERT_NO_FATAL_FAILURE(takeHandOver(file, bytes));
    EXPECT_EQ(bytes, handOverFile("b"));
    ProcessResult handedOver = next.wait(kHangGuardSeconds);
    EXPECT_FALSE(handedOver.timedOut) << "the next start waited for ever" << logs();
    EXPECT_EQ(handedOver.exitCode, 0) << handedOver.err;
}

// A start whose hand-over fails shows its message and waits for the user; the
// notification semaphore is given back first, so the next start hands over
// while the message is still open. On Linux a stand-in for zenity holds the
// message until the test lets it go; on Windows it is the real message box.
TEST_P(Instance, FailedHandOverWithItsMessageOpenLetsTheNextStartThrough) {
    std::map<std::string, std::string> dialogEnv;
    fs::path shown = ws->dir() / "dialog-shown", release = ws->dir() / "dialog-release";
    if (windows()) {
        display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        if (display.empty()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        ASSERT_TRUE(waitUntilNoHeadlessWineDesktop()) << "a Wine desktop without the display stays up";
    } else {
        fs::create_directories(ws->dir() / "dialogs");
        fs::path zenity = ws->dir() / "dialogs" / "zenity";
        // Records its arguments, then stays open until released (or its guard runs out).
        writeFile(zenity, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + shown.string() + ".tmp'\nmv '" + shown.string() +
                              ".tmp' '" + shown.string() + "'\ni=0\nwhile [ ! -e '" + release.string() +
                              "' ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n");
        fs::permissions(zenity, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        dialogEnv = {{"DISPLAY", ":zelto-test"}, {"PATH", (ws->dir() / "dialogs").string() + ":" + (path ? path : "")}};
    }
    pack(true, 1);
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first"));
    fs::path file = commFile("first");
    writeFile(file, "earlier");
    BackgroundProcess& failed = startBeside({"a"}, "failed", false, dialogEnv);
    std::string boxId;
    if (windows()) {
        ProcessResult box =
            runProcess({"/usr/bin/xdotool", "search", "--sync", "--name", std::string("^") + kCaption + "$"},
                       {{"DISPLAY", display}}, 60);
        ASSERT_EQ(box.exitCode, 0) << "no message box" << logs();
        boxId = box.out.substr(0, box.out.find('\n'));
    } else {
        ASSERT_TRUE(eventually([&] { return fs::exists(shown) || failed.finished(); })) << logs();
        ASSERT_TRUE(fs::exists(shown)) << failed.wait(1).err << logs();
        EXPECT_NE(readFile(shown).find("Preparation failed 21"), std::string::npos) << readFile(shown);
    }
    fs::remove(file);

    BackgroundProcess& next = startBeside({"b"}, "next");
    std::string bytes;
    ASSERT_NO_FATAL_FAILURE(takeHandOver(file, bytes));
    EXPECT_EQ(bytes, handOverFile("b"));
    ProcessResult handedOver = next.wait(kHangGuardSeconds);
    EXPECT_EQ(handedOver.exitCode, 0) << handedOver.err << logs();
    EXPECT_FALSE(failed.finished()) << "the message was not waiting for the user";

    if (windows())
        runProcess({"/usr/bin/xdotool", "windowfocus", "--sync", boxId, "key", "Return"}, {{"DISPLAY", display}}, 60);
    else
        writeFile(release, "");
    ProcessResult ended = failed.wait(kHangGuardSeconds);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.exitCode, 1) << ended.err;
}

TEST_P(Instance, SimultaneousSecondStartsHandOverOneAfterTheOther) {
    pack(true);
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first"));
    fs::path file = commFile("first");
    std::vector<BackgroundProcess*> seconds;
    std::set<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        std::string arg = "s" + std::to_string(i);
        seconds.push_back(&startBeside({arg}, "second" + std::to_string(i)));
        expected.insert(handOverFile(arg));
    }
    std::set<std::string> received;
    for (int i = 0; i < 5; ++i) {
        std::string bytes;
        ASSERT_NO_FATAL_FAILURE(takeHandOver(file, bytes));
        received.insert(bytes);
    }
    EXPECT_EQ(received, expected);
    for (BackgroundProcess* second : seconds) {
        ProcessResult ended = second->wait(kHangGuardSeconds);
        EXPECT_FALSE(ended.timedOut);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
    }
}

TEST_P(Instance, UnreadablePidRecordHandsOverToProcessZero) {
    pack(true);
    ASSERT_NO_FATAL_FAILURE(startRunningInstance("first"));
    if (windows())
        wineRun({"reg", "delete", kPidsKey, "/v", pathKey(), "/f"});
    else
        fs::remove_all(ws->dir() / "config/zelto/registry/SOFTWARE/quillmarsh/zelto/pids");
    BackgroundProcess& second = startBeside({"z"}, "second");
    std::string bytes;
    ASSERT_NO_FATAL_FAILURE(takeHandOver(commFile("first").parent_path() / "zto_p0.tmp", bytes));
    EXPECT_EQ(bytes, handOverFile("z"));
    EXPECT_EQ(second.wait(kHangGuardSeconds).exitCode, 0);
    EXPECT_EQ(logsWith("other pid 0"), 1) << logs();
}

INSTANTIATE_TEST_SUITE_P(Linux, Instance, ::testing::Values(Platform::Linux), paramName);
INSTANTIATE_TEST_SUITE_P(Windows, Instance, ::testing::Values(Platform::Windows), paramName);
INSTANTIATE_TEST_SUITE_P(Linux, HandOver, ::testing::Values(Platform::Linux), paramName);
INSTANTIATE_TEST_SUITE_P(Windows, HandOver, ::testing::Values(Platform::Windows), paramName);

}  // namespace
}  // namespace e2e
