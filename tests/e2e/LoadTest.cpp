// Many starts of one launcher at once: numbered instances side by side, and
// second starts that all hand their command lines over to one running
// instance, whose Java side takes them as the real one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 50;
// Starts queued behind a hand-over nobody takes. The writer gives up after the launcher's 10 s pick-up budget, so
// all of them must have found the instance running within that time: fifty Wine starts on a loaded machine did not.
constexpr int kQueuedStarts = 12;
// Only against hangs: fifty starts under Wine on two shared cores take a while.
constexpr int kHangGuardSeconds = 900;
// Fifty VMs side by side must fit in memory.
const char kSmallVm[] = "vm.options = -Xmx16m -Xss256k -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -Xshare:auto\n";

class Load : public PlatformWorkspaceFixture {
protected:
    void SetUp() override {
        PlatformWorkspaceFixture::SetUp();
        if (IsSkipped()) return;
        // A name of its own, so that no other test's launcher shares its semaphores.
        launcher = ws->launcherName("load-" + ws->dir().filename().string().substr(10));
        deadline = Clock::now() + std::chrono::seconds(kHangGuardSeconds);
    }

    bool windows() const { return GetParam() == Platform::Windows; }

    void pack(bool singleInstance) {
        std::string config = "app.type = 2\n" + ws->runtimeConfig() + (windows() ? "" : kSmallVm);
        if (singleInstance) config += "single.instance = 1\n";
        ProcessResult packed = ws->pack(config, launcher);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }

    fs::path record(const std::string& name) const { return ws->dir() / (name + ".txt"); }

    // Where a start's Java side records; with `until`, main runs until that file
    // exists, taking hand-overs meanwhile when `takeHandOvers`.
    std::map<std::string, std::string> environment(const std::string& name, const fs::path& until = {},
                                                   bool takeHandOvers = false) const {
        std::map<std::string, std::string> env;
        if (windows()) {
            env["ZELTO_FAKEJVM_LOG"] = windowsPath(record(name));
            if (!until.empty())
                env["ZELTO_FAKEJVM"] = "hold-until=" + windowsPath(until) + (takeHandOvers ? ",take-handovers" : "");
        } else {
            env["ZELTO_TEST_RECORD"] = record(name).string();
            if (!until.empty()) env["ZELTO_TEST_MAIN"] = (takeHandOvers ? "handover:" : "wait:") + until.string();
        }
        return env;
    }

    BackgroundProcess& start(const std::vector<std::string>& args, std::map<std::string, std::string> env) {
        LaunchCommand launch = ws->command(launcher, args, std::move(env));
        starts.push_back(std::make_unique<BackgroundProcess>(launch.argv, launch.environment));
        return *starts.back();
    }

    bool inMain(const std::string& name) const {
        return readFile(record(name)).find(windows() ? "main args" : "\npid: ") != std::string::npos;
    }

    // A launcher system property as the Java side received it; "<absent>" when not.
    std::string property(const std::string& name, const std::string& property) const {
        std::smatch match;
        std::string text = readFile(record(name));
        std::string pattern = windows() ? "option \\d+: -D" + property + "=(.*)\n" : "prop " + property + ": (.*)\n";
        return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "<absent>";
    }

    // The texts the running instance's Java side took, in the order taken.
    std::vector<std::string> handedOver(const std::string& name) const {
        std::vector<std::string> texts;
        std::string text = readFile(record(name));
        std::regex line(windows() ? "handover (.*)\n" : "handover: (.*)\n");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) texts.push_back((*it)[1]);
        return texts;
    }

    // The executable's path as the launcher keys it, separators as underscores.
    std::string plainName() const {
        std::string name = windows() ? windowsPath(launcher) : launcher;
        for (char& c : name) {
            if (windows()) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c == (windows() ? '\\' : '/')) c = '_';
        }
        return name;
    }

    // How many logs in the temporary directory hold the text.
    int logsWith(const std::string& text) const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0 &&
                readFile(entry.path()).find(text) != std::string::npos)
                ++count;
        return count;
    }

    // Polls until `done` holds; false once the hang guard has run out.
    bool eventually(const std::function<bool()>& done) const {
        while (!done()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    ProcessResult finish(BackgroundProcess& process) const {
        auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
        return process.wait(static_cast<int>(std::max<int64_t>(left, 1)));
    }

    Clock::time_point deadline;
    std::vector<std::unique_ptr<BackgroundProcess>> starts;
};

std::string paramName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

TEST_P(Load, SimultaneousNumberedStartsTakeDistinctNumbersAndAllRun) {
    pack(false);
    fs::path release = ws->dir() / "release";
    for (int i = 0; i < kStarts; ++i) start({}, environment("start" + std::to_string(i), release));
    // Every main holds until all have come, so no number is freed and taken again.
    bool allInMain = eventually([&] {
        for (int i = 0; i < kStarts; ++i)
            if (!inMain("start" + std::to_string(i)) && !starts[i]->finished()) return false;
        return true;
    });
    writeFile(release, "");
    ASSERT_TRUE(allInMain) << "a start hung before its main";

    std::set<std::string> expected;
    std::set<std::string> names;
    for (int i = 0; i < kStarts; ++i) {
        std::string name = "start" + std::to_string(i);
        ProcessResult ended = finish(*starts[i]);
        EXPECT_EQ(ended.exitCode, 0) << name << ": " << ended.err;
        EXPECT_TRUE(inMain(name)) << name << " never ran its main";
        names.insert(property(name, "zelto\\.semaphoreName"));
        expected.insert(plainName() + std::to_string(i));
    }
    EXPECT_EQ(names, expected);
}

// What a second start hands over: its number, then a long argument, so that a
// text cut short or mixed with another shows.
std::vector<std::string> secondArguments(int i) {
    return {"s" + std::to_string(i), std::string(600, static_cast<char>('a' + i % 26)) + std::to_string(i)};
}

// A file's text as the running instance's Java side records it: ASCII, each control character as a backslash,
// "u" and four hex digits.
std::string recordedFile(const std::string& utf16) {
    std::string text;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
        char c = utf16[i];
        if (static_cast<unsigned char>(c) >= 0x20) {
            text += c;
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(c));
        text += code;
    }
    return text;
}

// Each text by its first word and its length, for failure messages.
std::string abbreviated(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts)
        out += text.substr(0, text.find(' ')) + "(" + std::to_string(text.size()) + ") ";
    return out;
}

TEST_P(Load, SimultaneousSecondStartsHandOverEachTextOnceAndWhole) {
    pack(true);
    fs::path stop = ws->dir() / "stop";
    BackgroundProcess& first = start({}, environment("first", stop, true));
    ASSERT_TRUE(eventually([&] { return inMain("first") || first.finished(); }));
    ASSERT_TRUE(inMain("first")) << finish(first).err;

    std::vector<std::string> expected;
    // Each file's second line: the directory the start was made in (the test's own).
    std::string startDirectory = windows() ? windowsPath(fs::current_path()) : fs::current_path().string();
    for (int i = 0; i < kStarts; ++i) {
        std::vector<std::string> args = secondArguments(i);
        std::string tail = args[0] + " " + args[1];
        start(windows() ? std::vector<std::string>{tail} : args, environment("second" + std::to_string(i)));
        expected.push_back(recordedFile(handOverFileBytes(tail, args, startDirectory)));
    }
    for (int i = 1; i <= kStarts; ++i) {
        ProcessResult ended = finish(*starts[i]);
        EXPECT_FALSE(ended.timedOut) << "second start " << i - 1 << " waited for ever";
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_FALSE(fs::exists(record("second" + std::to_string(i - 1)))) << "a second start ran Java";
    }
    writeFile(stop, "");
    EXPECT_EQ(finish(first).exitCode, 0);

    std::vector<std::string> received = handedOver("first");
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(received == expected) << "received " << abbreviated(received) << "\nexpected " << abbreviated(expected);
    EXPECT_FALSE(fs::exists(ws->hostPath(property("first", "zelto\\.processCommFile"))));
}

// The running instance ends (as in a crash) while its hand-overs queue up: the
// waiting starts run the application in turn (each ends at once here), each as the
// new instance or handing over to one and then taking its place; nothing is left.
TEST_P(Load, SecondStartsQueuedBehindAnEndedInstanceEachStartInTurn) {
    pack(true);
    BackgroundProcess& first = start({}, environment("first", ws->dir() / "never"));
    ASSERT_TRUE(eventually([&] { return inMain("first") || first.finished(); }));
    ASSERT_TRUE(inMain("first")) << finish(first).err;
    fs::path commFile = ws->hostPath(property("first", "zelto\\.processCommFile"));
    for (int i = 0; i < kQueuedStarts; ++i) {
        std::map<std::string, std::string> env = environment("second" + std::to_string(i));
        env["ZELTO_LOG"] = "yes";
        start({"q" + std::to_string(i)}, env);
    }
    // All have found the instance running (a start after its end would be a first
    // one), and one has handed over and waits for a pick-up that never comes.
    ASSERT_TRUE(eventually([&] { return logsWith("waiting for notification semaphore") == kQueuedStarts; }));
    ASSERT_TRUE(eventually([&] { return fs::exists(commFile) || starts[1]->finished(); }));
    first.kill();
    finish(first);

    for (int i = 1; i <= kQueuedStarts; ++i) {
        ProcessResult ended = finish(*starts[i]);
        EXPECT_FALSE(ended.timedOut) << "second start " << i - 1 << " waited for ever";
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_TRUE(inMain("second" + std::to_string(i - 1))) << "a queued start did not run";
    }
    EXPECT_FALSE(fs::exists(commFile));
}

INSTANTIATE_TEST_SUITE_P(Linux, Load, ::testing::Values(Platform::Linux), paramName);
INSTANTIATE_TEST_SUITE_P(Windows, Load, ::testing::Values(Platform::Windows), paramName);

}  // namespace
}  // namespace e2e
