// Product launchers started as real processes: the data block, messages,
// quiet mode, the log and the command-line switches.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "Harness.h"
#include "WorkspaceFixture.h"

namespace e2e {
namespace {

// Runs once per platform through PlatformWorkspaceFixture, whose SetUp builds `ws` and skips the
// test when that platform's template was not built.
class Startup : public PlatformWorkspaceFixture {
protected:
    // Tests branch on this wherever the two launchers differ: line ends, where the log is found,
    // exit codes and which fault can be provoked.
    bool windows() const { return GetParam() == Platform::Windows; }
    // Text-mode line end of the launcher's standard streams and log.
    std::string nl() const { return windows() ? "\r\n" : "\n"; }
};

// Names each instantiation after its platform, so the two runs show as Linux/ and Windows/ instead
// of a numeric index.
std::string paramName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

// A template stamped with an empty block gives the reader nothing to read, so the first integer
// read fails: exit code 1, an "error N" line on standard output and the readInt message on
// standard error.
TEST_P(Startup, PlainTemplateStopsAtTheMissingBlock) {
    ProcessResult r = ws->run(ws->stamp("plain", ""), {"-q_tvk_internal"});
    EXPECT_EQ(r.exitCode, 1);
    // regex_match needs the whole output to be that one line; "\r?\n" lets the same pattern hold
    // for both platforms' line ends.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("error [0-9]+\r?\n"))) << r.out;
    EXPECT_EQ(r.err, "Internal Error: readInt" + nl());
}

// Empty tables load; the start goes on until it finds no Java runtime (an
// empty configured message, exit code 83).
TEST_P(Startup, WellFormedBlockWithNegativeCountsLoads) {
    // The magic followed by the counts -3 and -1. Negative counts must read as empty tables rather
    // than fail, which shows in the start going on to the runtime search.
    ProcessResult r = ws->run(ws->stamp("negative", blockMagic() + int32(-3) + int32(-1)), {"-q_tvk_internal"});
    EXPECT_EQ(r.exitCode, 83) << r.err;
    // Nothing but the line end: no text is configured for the message.
    EXPECT_EQ(r.err, nl());
}

TEST_P(Startup, DamagedBlockWithoutTheInternalSwitchIsNotPrintedInQuietForm) {
    // Message boxes stay on until the tables are loaded: with no display the
    // Windows box cannot appear, and nothing reaches standard error.
    if (!windows()) GTEST_SKIP() << "the Linux stand-in for a box writes to standard error";
    // "XXXX" in place of the magic is the WrongMagic fault of kDamages, run here without
    // "-q_tvk_internal".
    ProcessResult r = ws->run(ws->stamp("magic", "XXXX"), {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
}

// One malformed block: `name` suffixes the test name, `block` is stamped after the template and
// `message` is the exact standard error text before its line end.
struct Damage {
    const char* name;
    std::string block;
    const char* message;
    bool errorLine;  // "error %d" on standard output before the message
};

// Parameterized over (Platform, Damage) pairs directly on TestWithParam, so it builds its own
// Workspace and repeats the fixture's skip.
class DamagedBlock : public ::testing::TestWithParam<std::tuple<Platform, Damage>> {};

TEST_P(DamagedBlock, EndsWithItsInternalErrorAndExitCodeOne) {
    auto [platform, damage] = GetParam();
    Workspace ws(platform);
    if (ws.templatePath().empty()) GTEST_SKIP();
    ProcessResult r = ws.run(ws.stamp("damaged", damage.block), {"-q_tvk_internal"});
    // Computed here because this suite has no Startup::nl.
    std::string nl = platform == Platform::Windows ? "\r\n" : "\n";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, damage.message + nl);
    // In kDamages the error line is expected exactly for the readInt faults; the magic, readString
    // and readWString faults leave standard output empty.
    if (damage.errorLine)
        EXPECT_TRUE(std::regex_match(r.out, std::regex("error [0-9]+\r?\n"))) << r.out;
    else
        EXPECT_EQ(r.out, "");
}

// Traced by the messages: NarrowTextCut claims 10 bytes of text but only "abc" follows;
// LengthPastEnd claims 0x7fffffff; KeyCut has one byte where a key belongs; NoWideCount ends after
// a narrow count of 0; CountPastEnd claims 1000000 entries but has one, so the second key's
// readInt runs out.
const Damage kDamages[] = {
    {"WrongMagic", "XXXX" + int32(0) + int32(0), "Internal Error: magic", false},
    {"MagicCut", blockMagic().substr(0, 2), "Internal Error: readInt", true},
    {"NarrowTextCut", blockMagic() + int32(1) + int32(5) + int32(10) + "abc", "Internal Error: readString", false},
    {"NegativeLength", blockMagic() + int32(1) + int32(5) + int32(-5) + "abc", "Internal Error: readString", false},
    {"LengthPastEnd", blockMagic() + int32(1) + int32(5) + int32(0x7fffffff) + "abc", "Internal Error: readString",
     false},
    {"KeyCut", blockMagic() + int32(1) + "\x05", "Internal Error: readInt", true},
    {"NoWideCount", blockMagic() + int32(0), "Internal Error: readInt", true},
    {"WideTextCut", blockMagic() + int32(0) + int32(1) + int32(9) + int32(8) + "ab", "Internal Error: readWString",
     false},
    {"WideNegativeLength", blockMagic() + int32(0) + int32(1) + int32(9) + int32(-2), "Internal Error: readWString",
     false},
    {"CountPastEnd", blockMagic() + int32(1000000) + narrowEntry(1, "x"), "Internal Error: readInt", true},
};

// The generator returns only the Damage name; the Linux and Windows instantiation prefixes keep
// the full names unique.
INSTANTIATE_TEST_SUITE_P(Linux, DamagedBlock,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kDamages)),
                         [](const auto& info) { return std::string(std::get<1>(info.param).name); });
INSTANTIATE_TEST_SUITE_P(Windows, DamagedBlock,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kDamages)),
                         [](const auto& info) { return std::string(std::get<1>(info.param).name); });

// A full pack-then-run: the config adds ws->runtimeConfig() to app.type, a caption and VM options,
// and the start must end with exit 0 and an empty standard error.
TEST_P(Startup, PackedLauncherStartsAndExitsZero) {
    std::string launcher = ws->launcherName("app");
    ProcessResult packed =
        ws->pack("app.type = 2\nmessage.caption = Demo\nvm.options = -Xmx64m\n" + ws->runtimeConfig(), launcher);
    // ASSERT, so a failed pack stops the test before it runs a launcher that was never written.
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // One argument holds a space and one starts with a double dash; neither may disturb the start.
    ProcessResult r = ws->run(launcher, {"a b", "--flag"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// The log of a start: on Windows found through the "Log:" note of a message
// (Wine takes TMP from its own registry), on Linux in TMPDIR.
TEST_P(Startup, LogHasHeaderBlankLineAndTheLoadersLines) {
    std::string launcher = ws->launcherName("app");
    ASSERT_EQ(ws->pack("message.1007 = Unbalanced quote\n" + ws->runtimeConfig(), launcher).exitCode, 0);
    // On Windows "O'Brien" has an unbalanced quote, which makes the launcher report message 1007
    // with its Log: note; on Linux "plain" lets the start run to its end. ZELTO_LOG is set so that
    // a log is written.
    ProcessResult r = ws->run(launcher, {windows() ? "O'Brien" : "plain"}, {{"ZELTO_LOG", "yes"}});
    std::filesystem::path log;
    if (windows()) {
        std::smatch note;
        // Standard error must be exactly the message, a blank line and the note; group 1 is the
        // log path as the launcher sees it.
        ASSERT_TRUE(std::regex_match(r.err, note, std::regex("Unbalanced quote\r\n\r\nLog: (.+)\r\n"))) << r.err;
        // Turns that launcher-side path into one the test can open.
        log = ws->hostPath(note[1]);
        EXPECT_EQ(r.exitCode, 1);
    } else {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The temporary directory also holds the per-user parent of the launcher's own directories.
        for (const auto& entry : std::filesystem::directory_iterator(ws->dir() / "tmp"))
            if (entry.is_regular_file()) log = entry.path();
    }
    // rfind with position 0 only matches at the start, so this checks that the file name begins
    // with "tvk_nlog_".
    EXPECT_EQ(log.filename().string().rfind("tvk_nlog_", 0), 0u) << log;
    std::string content = readFile(log);
    std::smatch header;
    // Two line ends after the header: the header line, then the blank line that must follow it.
    ASSERT_TRUE(std::regex_search(content, header, std::regex("^Started executable (.+) at (.+)" + nl() + nl())))
        << content;
    EXPECT_NE(header[1].str().find(windows() ? "app.exe" : "/app"), std::string::npos) << header[1];
    // Weekday and month as three letters, the day padded with a space, the time and a four-digit
    // year: the layout of C's asctime.
    EXPECT_TRUE(std::regex_match(header[2].str(),
                                 std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}")))
        << header[2];
    // The offset where the launcher's block starts, given its template; each platform's loader
    // must log the same number.
    std::string templateSize = std::to_string(blockStart(launcher, ws->templatePath()));
    if (windows()) {
        std::smatch raw;
        ASSERT_TRUE(std::regex_search(content, raw, std::regex("rawDataSize: (\\d+), rawDataOffset: (\\d+)\r\n")));
        // The logged raw data size plus raw data offset must add up to that offset.
        EXPECT_EQ(std::to_string(std::stoll(raw[1]) + std::stoll(raw[2])), templateSize);
        EXPECT_NE(content.find("number of sections: "), std::string::npos);
        // 240 is the optional header size of a PE32+ image.
        EXPECT_NE(content.find("size of optional headers: 240\r\n"), std::string::npos);
    } else {
        // The Linux loader logs where the file's content ends, and it must match the same offset.
        EXPECT_NE(content.find("content ends at: " + templateSize + "\n"), std::string::npos) << content;
        EXPECT_NE(content.find("\nlaunch done\n"), std::string::npos);
    }
}

// Quiet mode comes from key 107 once the tables are loaded: every value but 1
// and 5. Provoked with an unbalanced quote, which only a Windows command line has.
struct QuietCase {
    const char* appType;
    bool quiet;
};

// Windows only: the unbalanced quote that provokes the message needs a Windows command line.
class QuietFromApplicationType : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietFromApplicationType, DecidesBetweenBoxAndStandardError) {
    Workspace ws(Platform::Windows);
    if (ws.templatePath().empty()) GTEST_SKIP();
    std::string launcher = ws.launcherName("app");
    std::string config = "message.1007 = Unbalanced quote in {0}\nmessage.caption = Demo\n";
    // An empty appType writes no app.type line at all, which checks the value used when the key is
    // absent.
    if (*GetParam().appType) config += std::string("app.type = ") + GetParam().appType + "\n";
    ASSERT_EQ(ws.pack(config, launcher).exitCode, 0);
    ProcessResult r = ws.run(launcher, {"O'Brien"});
    EXPECT_EQ(r.exitCode, 1);
    // Quiet sends the message, with "{0}" still as written, to standard error; otherwise it goes
    // to a box, which cannot appear, and standard error stays empty.
    EXPECT_EQ(r.err, GetParam().quiet ? "Unbalanced quote in {0}\r\n" : "");
}

// Only "1" and "5" leave quiet mode off; the absent key, "2" and "0" all turn it on.
const QuietCase kQuietCases[] = {{"", true}, {"2", true}, {"0", true}, {"1", false}, {"5", false}};

INSTANTIATE_TEST_SUITE_P(Windows, QuietFromApplicationType, ::testing::ValuesIn(kQuietCases));

// The same table on Linux, provoked with no runtime to find: a shown message
// goes through zenity, here a stand-in that records what it was asked to show.
class QuietFromApplicationTypeOnLinux : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietFromApplicationTypeOnLinux, DecidesBetweenDialogAndStandardError) {
    Workspace ws(Platform::Linux);
    if (ws.templatePath().empty()) GTEST_SKIP();
    std::string launcher = ws.launcherName("app");
    // The search is pointed at a directory that is never created, so no runtime is found and
    // message 1016 is the fault.
    std::string config = "jvm.search = B" + (ws.dir() / "no-runtime").string() +
                         "\nmessage.1016 = No Java here\nmessage.caption = Demo\n";
    if (*GetParam().appType) config += std::string("app.type = ") + GetParam().appType + "\n";
    ASSERT_EQ(ws.pack(config, launcher).exitCode, 0);
    std::filesystem::path dialogs = ws.dir() / "dialogs", shown = ws.dir() / "shown";
    std::filesystem::create_directories(dialogs);
    writeFile(dialogs / "zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + shown.string() + "'\n");
    // owner_all includes the execute bit, without which the shell could not run the script.
    std::filesystem::permissions(dialogs / "zenity", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    ProcessResult r =
        ws.run(launcher, {}, {{"DISPLAY", ":zelto-test"}, {"PATH", dialogs.string() + ":" + (path ? path : "")}});
    // Any failing code is accepted; the exact code is not checked here.
    EXPECT_NE(r.exitCode, 0);
    if (GetParam().quiet) {
        EXPECT_NE(r.err.find("No Java here"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(shown));
    } else {
        EXPECT_EQ(r.err.find("No Java here"), std::string::npos) << r.err;
        ASSERT_TRUE(std::filesystem::exists(shown)) << r.err;
        // Consecutive argument lines: the caption as the title, then the message as the text.
        EXPECT_NE(readFile(shown).find("\n--title=Demo\n--text=No Java here"), std::string::npos) << readFile(shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, QuietFromApplicationTypeOnLinux, ::testing::ValuesIn(kQuietCases));

// Without a terminal the Linux launcher has no console to join or open, so
// "-c" fails; that makes each switch rule visible. (Wine always opens a console.)
struct SwitchCase {
    const char* name;
    const char* key154;
    const char* key156;
    std::vector<std::string> args;
    bool consoleFailure;
};

// Linux only, with no terminal, so a "-c" that is acted on surfaces as the console failure.
class Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, FollowKeys154And156) {
    Workspace ws(Platform::Linux);
    if (ws.templatePath().empty()) GTEST_SKIP();
    std::string launcher = ws.launcherName("app");
    // key154 is written as switches.quiet and key156 as switches.console.
    std::string config = std::string("switches.quiet = ") + GetParam().key154 +
                         "\nswitches.console = " + GetParam().key156 + "\n" + ws.runtimeConfig();
    ASSERT_EQ(ws.pack(config, launcher).exitCode, 0);
    ProcessResult r = ws.run(launcher, GetParam().args);
    EXPECT_EQ(r.exitCode, GetParam().consoleFailure ? 1 : 0);
    // The failure prints two lines; every other case must exit 0 with nothing on standard error.
    EXPECT_EQ(r.err, GetParam().consoleFailure ? "tarvelkin\nError: Could not allocate console.\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Linux, Switches,
                         ::testing::Values(SwitchCase{"CFailsWithoutConsole", "1", "0", {"-c"}, true},
                                           SwitchCase{"QThenC", "1", "0", {"-q", "x", "-c"}, true},
                                           SwitchCase{"CIgnoredWithoutKey154", "0", "1", {"-c"}, false},
                                           SwitchCase{"NothingExaminedWithBothOff", "0", "0", {"-c"}, false},
                                           SwitchCase{"UpperCaseIsNoSwitch", "1", "1", {"-C", "--c", "-c "}, false},
                                           SwitchCase{"ConsoleResultIgnored", "0", "1", {"-console"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On Windows the switches come from the real command line, as typed: quoted,
// or after the arguments. Quiet mode shows in where a message goes (standard
// error instead of a box); the message comes from a runtime search that finds nothing.
struct WindowsSwitchCase {
    const char* name;
    const char* key154;
    const char* key156;
    const char* commandTail;
    bool quiet;
};

class SwitchesOnWindows : public ::testing::TestWithParam<WindowsSwitchCase> {};

TEST_P(SwitchesOnWindows, ComeFromTheCommandLine) {
    Workspace ws(Platform::Windows);
    if (ws.templatePath().empty()) GTEST_SKIP();
    std::string launcher = ws.launcherName("app");
    // app.type 1 is one of the two values that leave quiet mode off, so only an honoured "-q" can
    // put the message on standard error.
    std::string config = std::string("app.type = 1\nswitches.quiet = ") + GetParam().key154 +
                         "\nswitches.console = " + GetParam().key156 + "\njvm.search = B" +
                         windowsPath(ws.dir() / "no-runtime") + "\nmessage.1016 = No Java here\n";
    ASSERT_EQ(ws.pack(config, launcher).exitCode, 0);
    // The whole tail, with its quotes and spaces, is passed as a single element.
    ProcessResult r = ws.run(launcher, {GetParam().commandTail});
    EXPECT_NE(r.exitCode, 0);
    // Whether the runtime message reached standard error is how each case shows if "-q" took
    // effect.
    EXPECT_EQ(r.err, GetParam().quiet ? "No Java here\r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Windows, SwitchesOnWindows,
                         ::testing::Values(WindowsSwitchCase{"Quiet", "1", "0", "-q", true},
                                           WindowsSwitchCase{"QuotedQuiet", "1", "0", "\"-q\"", true},
                                           WindowsSwitchCase{"QuietAfterArguments", "1", "0", "one \"t w o\" -q", true},
                                           WindowsSwitchCase{"QuietWithoutKey154", "0", "1", "-q", false},
                                           WindowsSwitchCase{"NoKeys", "0", "0", "-q -c", false},
                                           WindowsSwitchCase{"ConsoleStaysInteractive", "0", "1", "-console", false},
                                           WindowsSwitchCase{"OtherTokensAreNoSwitches", "1", "1", "-qq \"-q x\" -Q",
                                                             false}),
                         [](const ::testing::TestParamInfo<WindowsSwitchCase>& info) { return info.param.name; });

// Startup runs once per platform; the test names come from paramName.
INSTANTIATE_TEST_SUITE_P(Linux, Startup, ::testing::Values(Platform::Linux), paramName);
INSTANTIATE_TEST_SUITE_P(Windows, Startup, ::testing::Values(Platform::Windows), paramName);

}  // namespace
}  // namespace e2e
