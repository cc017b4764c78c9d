/*
 * Drives the config reader through in-memory text and temp files and checks the PackPlan it fills:
 * the narrow and wide keyed texts, the file list and the errors. readText feeds a string to
 * readConfigText under a chosen file name, so path resolution and error messages can be tested
 * without writing files. errorOf turns a thrown PackError into its message. finishPlan is tested
 * on plans built by hand. buildPlan is shown to read the config file first and then apply
 * command-line settings in their order, so later settings win, before filling the file count.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Pack.h"
#include "PackError.h"
#include "PackTestFiles.h"
#include "input/PackConfig.h"

namespace {

using pack::PackPlan;
using pack_test::bytes;
using Table = std::map<int32_t, std::string>;

// The text never touches disk. The name is used to resolve relative file paths and to end error
// messages, as the tests below show.
PackPlan readText(const std::string& text, const std::string& name = "app.conf") {
    PackPlan plan;
    std::istringstream in(text);
    pack::readConfigText(plan, in, name);
    return plan;
}

std::string errorOf(const std::string& text, const std::string& name = "app.conf") {
    try {
        readText(text, name);
    } catch (const pack::PackError& error) {
        // Every config error is expected to carry the general failure exit code, so this is
        // checked once here for all callers.
        EXPECT_EQ(error.exitCode(), pack::kExitFailure);
        return error.what();
    }
    // This sentinel can never equal an expected message, so a case that throws nothing fails its
    // comparison visibly.
    return "(no error)";
}

struct SyntaxCase {
    const char* description;
    std::string text;
    // The expected narrow table after reading. The wide table must stay empty for every row.
    Table narrow;
};

// Spaces and tabs are trimmed around both key and value, and the line is split at its first '='.
// Only one trailing CR is dropped: "a\rb\r\r\n" loses the \n and one \r, which leaves "a\rb\r".
// Keys may be names (main.class is 122), negative numbers or numbers of any width up to int32.
TEST(PackConfig, LineSyntax) {
    const SyntaxCase cases[] = {
        {"comments and blank lines", "# 101 = no\n\n   \t\n  \t# 102 = no\n103 = yes\n", {{103, "yes"}}},
        {"blanks around key and value", " \t101\t =  a b \t\n", {{101, "a b"}}},
        {"split at the first '='", "101 = x = y=z\n", {{101, "x = y=z"}}},
        {"CRLF line ends", "101 = a\r\n102 = b\r\n", {{101, "a"}, {102, "b"}}},
        {"only the trailing CR goes", "101 = a\rb\r\r\n", {{101, "a\rb\r"}}},
        {"empty value", "101 =\n102=   \n", {{101, ""}, {102, ""}}},
        {"UTF-8 and backslashes kept", "101 = Z\xC3\xA9lto \\n \"q\"\n", {{101, "Z\xC3\xA9lto \\n \"q\""}}},
        {"invalid UTF-8 passes in narrow values", "101 = \xFF\xC0\n", {{101, "\xFF\xC0"}}},
        {"'#' inside a value", "101 = a # b\n", {{101, "a # b"}}},
        {"last line without newline", "101 = a\n102 = b", {{101, "a"}, {102, "b"}}},
        {"names and numbers", "main.class = M\n-5 = neg\n10123 = 1\n", {{122, "M"}, {-5, "neg"}, {10123, "1"}}},
    };
    for (const SyntaxCase& c : cases) {
        PackPlan plan = readText(c.text);
        EXPECT_EQ(plan.narrow, c.narrow) << c.description;
        EXPECT_TRUE(plan.wide.empty()) << c.description;
    }
}

// A wide.N key stores its value under key N as UTF-16LE bytes, apart from the narrow table, so 101
// holds an entry in both tables. "Z" plus the two-byte UTF-8 form of U+00E9 becomes the four bytes
// Z 00 E9 00. An empty value stays empty.
TEST(PackConfig, WideEntriesAreConvertedToUtf16le) {
    PackPlan plan = readText("wide.101 = Z\xC3\xA9\nwide.-3 =\n101 = narrow\n");
    EXPECT_EQ(plan.wide, (Table{{101, bytes("Z\0\xE9\0")}, {-3, ""}}));
    EXPECT_EQ(plan.narrow, (Table{{101, "narrow"}}));
}

// splash.title names key 101, so it replaces "one". Each table keeps one value per key and the
// last value wins; wide.5 ends as "b".
TEST(PackConfig, LaterOccurrenceOverridesEarlier) {
    PackPlan plan = readText("101 = one\nsplash.title = two\nwide.5 = a\nwide.5 = b\n102 = x\n");
    EXPECT_EQ(plan.narrow, (Table{{101, "two"}, {102, "x"}}));
    EXPECT_EQ(plan.wide, (Table{{5, bytes("b\0")}}));
}

// Relative paths are joined to the config's directory: cfg/sub/app.conf with lib/a.jar gives
// cfg/sub/lib/a.jar. Absolute paths are kept, and a config name without a directory leaves paths
// unchanged. Repeated file lines append instead of overriding.
TEST(PackConfig, FilePathsAreRelativeToTheConfigDirectory) {
    const std::string text = "file = lib/a.jar\nfile = /abs/b.jar\nfile = c.jar\n";
    EXPECT_EQ(readText(text, "cfg/sub/app.conf").files,
              (std::vector<std::string>{"cfg/sub/lib/a.jar", "/abs/b.jar", "cfg/sub/c.jar"}));
    EXPECT_EQ(readText(text, "/etc/app.conf").files,
              (std::vector<std::string>{"/etc/lib/a.jar", "/abs/b.jar", "/etc/c.jar"}));
    EXPECT_EQ(readText(text, "app.conf").files, (std::vector<std::string>{"lib/a.jar", "/abs/b.jar", "c.jar"}));
}

TEST(PackConfig, ErrorsNameTheFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"101 = a\n\n# c\nbogus = 1\n", "unknown key name 'bogus' (line 4 of dir/app.conf)"},
        {"101 = a\njust text\n", "line without '=' (line 2 of dir/app.conf)"},
        {"= value\n", "unknown key name '' (line 1 of dir/app.conf)"},
        {"wide.x = 1\n", "unknown key name 'wide.x' (line 1 of dir/app.conf)"},
        {"2147483648 = 1\n", "unknown key name '2147483648' (line 1 of dir/app.conf)"},
        {"101 = a\nwide.7 = ok\nwide.8 = \xC3(\n", "invalid UTF-8 in the value of wide.8 (line 3 of dir/app.conf)"},
        {"file =  \n", "empty file path (line 1 of dir/app.conf)"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(errorOf(text, "dir/app.conf"), message) << text;
}

TEST(PackConfig, MissingConfigFileIsAnError) {
    pack_test::TempDir dir;
    PackPlan plan;
    std::string path = dir.file("absent.conf");
    EXPECT_THROW(pack::readConfigFile(plan, path), pack::PackError);
    // A directory must be refused too, rather than read as an empty config.
    EXPECT_THROW(pack::readConfigFile(plan, dir.path().string()), pack::PackError);  // a directory
}

// count and names are the expected values of keys 2002 and 2003 after finishPlan.
struct FinishCase {
    const char* description;
    std::vector<std::string> files;
    Table explicitKeys;
    std::string count;
    std::string names;
};

// Key 2002 gets the number of files and key 2003 gets their base names joined by ';', in order.
// Each is filled only when absent; presence alone counts, so explicit empty strings stay. An
// explicit names value skips the ';' check on file names.
TEST(PackConfig, FinishFillsFileCountAndNamesUnlessSet) {
    const FinishCase cases[] = {
        {"no files", {}, {}, "0", ""},
        {"base names in order", {"a/b/x.jar", "y.dll", "/abs/z"}, {}, "3", "x.jar;y.dll;z"},
        {"explicit count kept", {"a/x.jar"}, {{2002, "9"}}, "9", "x.jar"},
        {"explicit names kept", {"a/x.jar", "y"}, {{2003, "custom"}}, "2", "custom"},
        {"both kept", {"x"}, {{2002, ""}, {2003, ""}}, "", ""},
        {"';' allowed when names are explicit", {"a;b"}, {{2003, "ab"}}, "1", "ab"},
    };
    for (const FinishCase& c : cases) {
        PackPlan plan;
        plan.files = c.files;
        plan.narrow = c.explicitKeys;
        // This unrelated key must come through finishPlan unchanged.
        plan.narrow[101] = "other";
        pack::finishPlan(plan);
        EXPECT_EQ(plan.narrow, (Table{{101, "other"}, {2002, c.count}, {2003, c.names}})) << c.description;
    }
}

// Only the base name is checked for ';', because only it goes into the joined list. "dir;x/ok.jar"
// passes, and 'bad;name.jar' is refused by name.
TEST(PackConfig, FileNameWithSeparatorIsRefused) {
    PackPlan plan;
    plan.files = {"dir;x/ok.jar", "bad;name.jar"};
    try {
        pack::finishPlan(plan);
        FAIL() << "no error";
    } catch (const pack::PackError& error) {
        EXPECT_NE(std::string(error.what()).find("'bad;name.jar'"), std::string::npos) << error.what();
    }
}

// The config sets 101, 102, one file and the names, and the settings then apply in order. 101 ends
// as "set again" and wide.9 ends as "s". The files append to one.jar and stay relative to the
// working directory, not to cfg/. The count becomes 3 while the config's names are kept. noRuntime
// keeps the runtime library out of the list.
TEST(PackConfig, CommandLineSettingsFollowTheConfigFile) {
    pack_test::TempDir dir;
    pack_test::writeBytes(dir.file("cfg/app.conf"),
                          "101 = config\n102 = config\nfile = one.jar\nfiles.names = from-config\nwide.9 = c\n");
    pack::PackOptions options;
    options.noRuntime = true;
    options.configPath = dir.file("cfg/app.conf");
    // The third field is the origin that errors quote in place of a line number.
    options.settings = {{"101", "set = raw ", "--set"},
                        {"file", "two.jar", "--file"},
                        {"wide.9", "s", "--set"},
                        {"file", "sub/three.jar", "--file"},
                        {"101", "set again", "--set"}};
    PackPlan plan = pack::buildPlan(options);
    EXPECT_EQ(plan.narrow, (Table{{101, "set again"}, {102, "config"}, {2002, "3"}, {2003, "from-config"}}));
    EXPECT_EQ(plan.wide, (Table{{9, bytes("s\0")}}));
    EXPECT_EQ(plan.files, (std::vector<std::string>{dir.file("cfg/one.jar"), "two.jar", "sub/three.jar"}));
}

// main.class is accepted, so the error comes from the second setting and quotes its origin string.
TEST(PackConfig, SetAcceptsTheSameKeyFormsAndReportsItsOrigin) {
    pack::PackOptions options;
    options.settings = {{"main.class", "a.B", "--set main.class=a.B"}, {"nope", "1", "--set nope=1"}};
    try {
        pack::buildPlan(options);
        FAIL() << "no error";
    } catch (const pack::PackError& error) {
        EXPECT_EQ(std::string(error.what()), "unknown key name 'nope' (--set nope=1)");
    }
}

}  // namespace
