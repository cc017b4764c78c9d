// Later starts of a single-instance application hand their arguments to the running one,
// through the real launcher, the Java runtime library and the JDK: what the listeners get,
// how much a start may hand over, a start while the application ends, and files that are
// not a later start's.
#include <gtest/gtest.h>

#include <cstdio>

#include "RuntimeLibraryFixture.h"

namespace e2e {
namespace {

// As the recording application writes an argument: control characters as a backslash, "u" and four hex digits.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string recorded(const std::vector<std::string>& args) {
    std::vector<std::string> shown;
    for (const std::string& arg : args) shown.push_back(escaped(arg));
    return bracketed(shown);
}

class HandOverOnLinux : public RuntimeLibraryOnLinux {
protected:
    // A first start that runs until the test stops it; fatal when its main never runs.
    std::unique_ptr<BackgroundProcess> startFirst(const std::vector<std::string>& args,
                                                  std::map<std::string, std::string> extra = {}) {
        std::map<std::string, std::string> env = environment("wait");
        for (const auto& [name, value] : extra) env[name] = value;
        LaunchCommand launch = ws->command(launcher, args, env);
        auto first = std::make_unique<BackgroundProcess>(launch.argv, launch.environment);
        EXPECT_TRUE(pollUntil([&] { return recordHolds("main ", 1) || first->finished(); }, kHangGuardSeconds));
        EXPECT_FALSE(first->finished()) << first->wait().err;
        return first;
    }

    void stopFirst(BackgroundProcess& first) {
        writeFile(stop, "");
        ProcessResult ended = first.wait(kHangGuardSeconds);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
    }

    // The private directory the hand-over files lie in.
    fs::path commDirectory() const { return ws->dir() / "run" / "zelto"; }
};

struct ArgumentRow {
    std::vector<std::string> given;
    std::vector<std::string> expected;  // what main gets, and so the listeners
};

// Whatever an argument holds, the listener gets it as main would, and in the
// directory the later start ran in: a line feed in an argument can neither split
// it nor choose the directory relative names are resolved against.
TEST_F(HandOverOnLinux, ArgumentTextsReachListenersExactlyAsMainGetsThem) {
    const std::vector<ArgumentRow> table = {
        {{"line1\nline2", "other", "third arg"}, {"line1\nline2", "other", "third arg"}},
        {{"notes\n/tmp/mal"}, {"notes\n/tmp/mal"}},
        {{"cr\rmid", "tab\there", "  ", "", "both \"kinds\" of 'quote'"},
         {"cr\rmid", "tab\there", "  ", "", "both \"kinds\" of 'quote'"}},
        {{"-J-Xmx64m", "doc.txt", "-Jx y"}, {"doc.txt"}},  // the switches become VM options, as for main
        {{"\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD", "\xF0\x9F\x98\x80", "C:\\dir\\", "ends\n", "\n", "'\"'"},
         {"\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD", "\xF0\x9F\x98\x80", "C:\\dir\\", "ends\n", "\n", "'\"'"}},
        {{}, {}},
        {{"", ""}, {"", ""}},
    };
    pack("single.instance = 1\nvm.jswitches = 1\n");
    std::unique_ptr<BackgroundProcess> first = startFirst(table[0].given);
    fs::path typedIn = ws->dir() / "typed in";
    fs::create_directories(typedIn);

    std::vector<std::string> expected;
    for (const ArgumentRow& row : table) {
        ProcessResult second;
        {
            InDirectory here(typedIn);
            second = start(row.given);
        }
        EXPECT_EQ(second.exitCode, 0) << recorded(row.given) << ": " << second.err;
        expected.push_back("handover " + recorded(row.expected));
    }
    EXPECT_TRUE(pollUntil([&] { return recordHolds("handover ", expected.size()); }, kHangGuardSeconds));
    stopFirst(*first);

    EXPECT_EQ(recordLines("handover "), expected);
    EXPECT_EQ(recordLines("directory "),
              std::vector<std::string>(table.size(), "directory " + fs::canonical(typedIn).string()));
    // The same arguments as the first start's main got them.
    std::vector<std::string> mains = recordLines("main ");
    ASSERT_FALSE(mains.empty());
    EXPECT_EQ(mains[0].rfind("main " + recorded(table[0].expected) + " command=", 0), 0u) << mains[0];
}

// A command line the system accepted is delivered whole: here a megabyte in 10,800 arguments.
TEST_F(HandOverOnLinux, AMegabyteCommandLineIsDeliveredWhole) {
    pack("single.instance = 1\n");
    std::unique_ptr<BackgroundProcess> first = startFirst({"first"});
    std::vector<std::string> args;
    for (int i = 0; i < 10800; ++i) args.push_back("argument-" + std::to_string(i) + std::string(86, 'x'));
    ProcessResult second = start(args);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(pollUntil([&] { return recordHolds("handover ", 1) || second.exitCode != 0; }, kHangGuardSeconds));
    stopFirst(*first);
    std::vector<std::string> received = recordLines("handover ");
    ASSERT_EQ(received.size(), 1u) << readFile(record).substr(0, 2000);
    EXPECT_TRUE(received[0] == "handover " + bracketed(args)) << received[0].size() << " characters received";
}

// A later start while the running application is already ending (its shutdown hooks run) is not
// taken by a VM that is closing: the later start waits for that process to end and starts itself.
TEST_F(HandOverOnLinux, AStartDuringTheFirstsShutdownHooksStartsAsTheNewInstance) {
    pack("single.instance = 1\n");
    fs::path release = ws->dir() / "hook-release";
    std::map<std::string, std::string> hook = {{"RECORDER_HOOK_RELEASE", release.string()}, {"ZELTO_LOG", "yes"}};
    std::unique_ptr<BackgroundProcess> first = startFirst({"first"}, hook);
    writeFile(stop, "");
    ASSERT_TRUE(pollUntil([&] { return recordHolds("hook running", 1) || first->finished(); }, kHangGuardSeconds));

    std::map<std::string, std::string> env = environment("");
    env.insert(hook.begin(), hook.end());
    LaunchCommand launch = ws->command(launcher, {"again"}, env);
    BackgroundProcess second(launch.argv, launch.environment);
    auto handedOver = [&] {
        for (const auto& entry : fs::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0 &&
                readFile(entry.path()).find("waiting for file deletion") != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(pollUntil([&] { return handedOver() || second.finished(); }, kHangGuardSeconds));
    writeFile(release, "");

    ProcessResult firstEnded = first->wait(kHangGuardSeconds);
    EXPECT_EQ(firstEnded.exitCode, 0) << firstEnded.err;
    ProcessResult ended = second.wait(kHangGuardSeconds);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(recordLines("handover "), std::vector<std::string>{}) << readFile(record);
    EXPECT_EQ(recordLines("main [again]").size(), 1u) << readFile(record);
}

// Hand-overs are judged by what they hold and by when the instance took its name, not by file times:
// one written "before" this instance started (the clock set back) is taken, while one left for an
// earlier process that had this process's id is removed before this process can be reached.
TEST_F(HandOverOnLinux, FileTimesDoNotDecideButAFileLeftForThisIdIsNeverDelivered) {
    pack("single.instance = 1\n");
    fs::create_directories(commDirectory());
    fs::permissions(commDirectory(), fs::perms::owner_all);
    // The shell's id is the launcher's after exec: the file is there before the launcher starts.
    std::string leftOver;
    for (char c : std::string("left over for an earlier process\n")) leftOver += std::string{c, '\0'};
    writeFile(ws->dir() / "leftover.bin", leftOver);
    LaunchCommand launch = ws->command(launcher, {"first"}, environment("wait"));
    std::vector<std::string> argv = {"/bin/sh",
                                     "-c",
                                     "cp \"$1\" \"$2/zto_p$$.tmp\" && shift 2 && exec \"$@\"",
                                     "sh",
                                     (ws->dir() / "leftover.bin").string(),
                                     commDirectory().string()};
    argv.insert(argv.end(), launch.argv.begin(), launch.argv.end());
    BackgroundProcess first(argv, launch.environment);
    ASSERT_TRUE(pollUntil([&] { return recordHolds("main ", 1) || first.finished(); }, kHangGuardSeconds));
    ASSERT_FALSE(first.finished()) << first.wait().err;

    // As a later start whose clock ran an hour behind writes it (the first line is all an older one wrote).
    fs::path file = commDirectory() / ("zto_p" + std::to_string(first.pid()) + ".tmp");
    std::string late;
    for (char c : std::string("set back\n")) late += std::string{c, '\0'};
    writeFile(ws->dir() / "late.tmp", late);
    fs::last_write_time(ws->dir() / "late.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::rename(ws->dir() / "late.tmp", file);
    EXPECT_TRUE(pollUntil([&] { return recordHolds("handover ", 1); }, kHangGuardSeconds)) << readFile(record);
    ASSERT_EQ(start({"later"}).exitCode, 0);
    EXPECT_TRUE(pollUntil([&] { return recordHolds("handover ", 2); }, kHangGuardSeconds)) << readFile(record);
    writeFile(stop, "");
    EXPECT_EQ(first.wait(kHangGuardSeconds).exitCode, 0);
    EXPECT_EQ(recordLines("handover "), (std::vector<std::string>{"handover [set][back]", "handover [later]"}));
}

}  // namespace
}  // namespace e2e
