/*
 * Tests how `parseCommandLine` turns an argument list into `PackOptions`, and that `usageText`
 * covers every option the builder's guide documents. Options are accepted both as `--opt value`
 * and `--opt=value`. `--set`, `--file`, `--icon` and `--codepage` all become entries in
 * `settings`, kept in command-line order. Malformed input must throw `PackError` with the usage
 * exit code and a message that starts with a known text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "PackError.h"
#include "input/CommandLine.h"

namespace {

using Arguments = std::vector<std::string>;

// `--set 101=a=b` splits at the first `=` only, giving key `101` and value `a=b`. `--set=
// main.class =  M ` has both key and value trimmed. `--file` becomes the key `file`. The `origin`
// records the option together with its argument.
TEST(CommandLine, ReadsAllOptionsInBothSpellings) {
    pack::PackOptions options =
        pack::parseCommandLine({"--template", "t.exe", "--config=c.conf", "--out", "o.exe", "--set", "101=a=b",
                                "--file=x.jar", "--set= main.class =  M ", "--file", "y.jar"});
    EXPECT_EQ(options.templatePath, "t.exe");
    EXPECT_EQ(options.configPath, "c.conf");
    EXPECT_EQ(options.outPath, "o.exe");
    ASSERT_EQ(options.settings.size(), 4u);
    const std::pair<std::string, std::string> expected[] = {
        {"101", "a=b"}, {"file", "x.jar"}, {"main.class", "M"}, {"file", "y.jar"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(options.settings[i].key, expected[i].first) << i;
        EXPECT_EQ(options.settings[i].value, expected[i].second) << i;
    }
    EXPECT_EQ(options.settings[0].origin, "--set 101=a=b");
    EXPECT_FALSE(options.help);
}

TEST(CommandLine, InspectNeedsOnlyTheLauncherAndTheWindowsOptionsSetKeys) {
    // `--inspect` takes the launcher path alone, and `--json` and `--codepage=1251` are accepted
    // alongside it.
    pack::PackOptions inspect = pack::parseCommandLine({"--inspect", "app.exe", "--json", "--codepage=1251"});
    EXPECT_EQ(inspect.inspectPath, "app.exe");
    EXPECT_TRUE(inspect.json);
    pack::PackOptions options =
        pack::parseCommandLine({"--template", "t", "--out", "o", "--icon", "a.ico", "--codepage", "1250"});
    ASSERT_EQ(options.settings.size(), 2u);
    EXPECT_EQ(options.settings[0].key, "app.icon");
    EXPECT_EQ(options.settings[0].value, "a.ico");
    EXPECT_EQ(options.settings[1].key, "codepage");
    EXPECT_EQ(options.settings[1].value, "1250");
}

TEST(CommandLine, ConfigIsOptionalAndHelpNeedsNothingElse) {
    EXPECT_EQ(pack::parseCommandLine({"--out", "o", "--template", "t"}).configPath, "");
    // `--help` or `-h` alone parses without error even though `--template` and `--out` are absent.
    EXPECT_TRUE(pack::parseCommandLine({"--help"}).help);
    EXPECT_TRUE(pack::parseCommandLine({"-h"}).help);
}

TEST(CommandLine, MalformedCommandLinesAreUsageErrors) {
    // With an empty list, the missing `--template` is reported first, before the missing `--out`.
    // `--templatex` is unknown rather than read as a longer spelling of `--template`.
    const std::pair<Arguments, const char*> cases[] = {
        {{}, "missing --template"},
        {{"--template", "t"}, "missing --out"},
        {{"--out", "o"}, "missing --template"},
        {{"--template", "t", "--out"}, "--out needs a value"},
        {{"--template", "t", "--out", "o", "--template", "u"}, "--template given more than once"},
        {{"--template=", "--out", "o"}, "--template needs a non-empty value"},
        {{"--template", "t", "--out", "o", "--set", "101"}, "--set needs KEY=VALUE, got '101'"},
        {{"--template", "t", "--out", "o", "--bogus"}, "unknown argument '--bogus'"},
        {{"--template", "t", "--out", "o", "stray"}, "unknown argument 'stray'"},
        {{"--templatex", "t", "--out", "o"}, "unknown argument '--templatex'"},
        {{"--inspect", "l", "--out", "o"}, "--inspect takes no --template, --config or --out"},
        {{"--inspect"}, "--inspect needs a value"},
        {{"--template", "t", "--out", "o", "--json"}, "--json goes with --inspect or --list-keys"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            pack::parseCommandLine(arguments);
            // Reached only when parsing did not throw, which counts as a failure for that case.
            ADD_FAILURE() << "no error for " << message;
        } catch (const pack::PackError& error) {
            EXPECT_EQ(error.exitCode(), pack::kExitUsage) << message;
            // `rfind(message, 0)` returns 0 only when `what()` begins with the message, so extra
            // text may follow it.
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
}

// Every option of the builder's guide is in --help, so the usage text never lags behind the options.
TEST(CommandLine, HelpListsEveryOptionOfTheGuide) {
    // The guide's path comes from the `ZELTO_BUILDER_GUIDE` macro, and the test fails at once if
    // the file cannot be opened.
    std::ifstream in(ZELTO_BUILDER_GUIDE);
    ASSERT_TRUE(in) << ZELTO_BUILDER_GUIDE;
    std::vector<std::string> options;
    for (std::string line; std::getline(in, line);) {
        // Only table rows whose first cell opens with a backquote and a dash are option rows. Each
        // `` `- `` token is cut at a space, a backquote or `=`. For example, `` | `--out PATH` ``
        // yields `--out`.
        if (line.rfind("| `-", 0) != 0) continue;
        for (size_t at = 0; (at = line.find("`-", at)) != std::string::npos; ++at) {
            size_t end = line.find_first_of(" `=", at + 1);
            options.push_back(line.substr(at + 1, end - at - 1));
        }
    }
    // Requiring more than ten options stops a change in the guide's table format from making the
    // check below pass vacuously.
    ASSERT_GT(options.size(), 10u);
    // The option column of --help: what each line names before its description.
    std::istringstream help(pack::usageText());
    std::set<std::string> described;
    for (std::string line; std::getline(help, line);) {
        // Help lines that start with two spaces and a dash name options. The option column ends at
        // the first run of three spaces. Each dash word is cut at a comma, so `-h, --help` adds
        // `-h` and `--help`.
        if (line.rfind("  -", 0) != 0) continue;
        std::istringstream column(line.substr(0, line.find("   ", 2)));
        for (std::string word; column >> word;)
            if (word[0] == '-') described.insert(word.substr(0, word.find(',')));
    }
    // A set counts each option 0 or 1 times, so any guide option absent from `--help` fails here.
    for (const std::string& option : options) EXPECT_EQ(described.count(option), 1u) << option;
}

}  // namespace
