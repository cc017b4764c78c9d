// zelto-pack run as a process: a complete packing, and every kind of failure leaving no output behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "BlockParser.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "output/TemplateEnd.h"

namespace {

using pack_test::bytes;
using pack_test::TempDir;
using Table = std::map<int32_t, std::string>;

// Returns the permission bits, setuid, setgid and sticky included, or 0 when stat fails, so a
// missing file compares as mode 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Both templates are packed with the same inputs and checked for the same stored texts, payloads,
// output mode and directory contents.
TEST(PackProcess, PacksConfigSettingsAndFilesOntoPeAndElfTemplates) {
    for (const std::string& launcher : {pack_test::simplePe(), pack_test::simpleElf()}) {
        TempDir dir;
        pack_test::writeBytes(dir.file("launcher"), launcher);
        // An unusual mode on the template, checked later on the output.
        chmod(dir.file("launcher").c_str(), 0751);
        // The config mixes CRLF and LF line ends, has a comment, a key given by number, a wide
        // text, an included file named relative to the config's own directory, and splash.title
        // twice.
        pack_test::writeBytes(dir.file("cfg/app.conf"),
                              "# demo\r\n"
                              "main.class = com.example.Main\r\n"
                              "123 = -Xmx512m\n"
                              "wide.101 = Z\xC3\xA9lto \xE2\x9C\x93\n"
                              "file = lib/a.bin\n"
                              "splash.enabled = 1\n"
                              "splash.title = first\n"
                              "splash.title = second\n");
        pack_test::writeBytes(dir.file("cfg/lib/a.bin"), bytes("\x01\x88"));
        pack_test::writeBytes(dir.file("b.bin"), "hello");
        pack_test::writeBytes(dir.file("sub/empty.bin"), "");
        // An existing output is replaced, and the tree check at the end shows nothing else was
        // left beside it.
        pack_test::writeBytes(dir.file("packed"), "an older output");

        // The --set of splash.title comes after the config and wins over both config lines; the
        // --file options add to the config's file in command-line order.
        pack_test::ProcessResult result = pack_test::runPackProcess(
            {"--template", "launcher", "--config", "cfg/app.conf", "--out", "packed", "--set", "splash.title=third",
             "--file", "b.bin", "--set", "flavour=e", "--file", "sub/empty.bin"},
            dir.path().string());

        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "");
        std::string packed = pack_test::readBytes(dir.file("packed"));
        // The block is appended, so the output must be longer than the template.
        ASSERT_GT(packed.size(), launcher.size());
        // A Windows template also gets its manifest: only the ELF one stays as it was.
        bool pe = launcher.compare(0, 2, "MZ") == 0;
        std::istringstream in(packed);
        size_t blockAt = static_cast<size_t>(pack::templateContentEnd(in, static_cast<int64_t>(packed.size())));
        EXPECT_EQ(blockAt == launcher.size(), !pe);
        if (!pe) {
            // For ELF the template must survive byte for byte in front of the block.
            EXPECT_EQ(packed.substr(0, launcher.size()), launcher);
        }
        // parseBlock reads the block from blockAt into narrow and wide tables and the payloads,
        // which the rest compares.
        pack_test::ParsedBlock block = pack_test::parseBlock(packed, blockAt);
        // What the builder fills in by itself has a test of its own.
        for (int32_t filled : {107, 128, 1000, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1015, 1016, 1019, 1021})
            block.narrow.erase(filled);
        // 101 holds "third" from --set, 123 the numeric key's value, 2001 the flavour, and 2003
        // the included files by base name, the config's lib/a.bin first, then b.bin and empty.bin;
        // the CRLF line leaves no carriage return in 122.
        EXPECT_EQ(block.narrow, (Table{{101, "third"},
                                       {108, "1"},
                                       {122, "com.example.Main"},
                                       {123, "-Xmx512m"},
                                       {145, "1"},  // splash.enabled = 1 brings splash.auto.off = 1
                                       {2001, "e"},
                                       {2002, "3"},
                                       {2003, "a.bin;b.bin;empty.bin"}}));
        // The wide value is stored as two bytes per character, low byte first.
        EXPECT_EQ(block.wide, (Table{{101, bytes("Z\0\xE9\0l\0t\0o\0 \0\x13\x27")}}));
        // Payloads follow the order of the names in 2003, and the empty file still gets an empty
        // payload.
        EXPECT_EQ(block.payloads, (std::vector<std::string>{bytes("\x01\x88"), "hello", ""}));
        // The output keeps the template's 0751 mode.
        EXPECT_EQ(modeOf(dir.file("packed")), 0751u);
        // The tree holds exactly the inputs and the output, so the packer leaves no temporary file
        // behind.
        EXPECT_EQ(pack_test::listTree(dir.path()),
                  (std::set<std::string>{"launcher", "packed", "b.bin", "sub", "sub/empty.bin", "cfg", "cfg/app.conf",
                                         "cfg/lib", "cfg/lib/a.bin"}));
    }
}

// --help writes only to standard output, which runPackProcess discards, and creates no file in the
// directory.
TEST(PackProcess, HelpGoesToStandardOutputAndSucceeds) {
    TempDir dir;
    pack_test::ProcessResult result = pack_test::runPackProcess({"--help"}, dir.path().string());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    EXPECT_TRUE(pack_test::listTree(dir.path()).empty());
}

// One failing run: extra files to write, the full argument list, the expected exit code and a text
// that must appear in standard error.
struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> files;  // on top of a valid launcher, app.conf and a.bin
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

// A run that succeeds with the default files; error cases use it as is or, through validRunPlus,
// add options after it.
const std::vector<std::string> kValidRun = {"--template", "launcher", "--config", "app.conf", "--out", "out.exe"};

std::vector<std::string> validRunPlus(std::vector<std::string> extra) {
    std::vector<std::string> arguments = kValidRun;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Usage errors (unknown option, --set without '=', missing --template) expect exit code 2, the
// others 1. Messages are substrings unless they start with "zelto-pack: " and end in a newline,
// which pins the whole line. --out is matched against inputs as a path, so ./launcher counts as
// the template.
const ErrorCase kErrorCases[] = {
    {"UnknownKeyName",
     {{"app.conf", "101 = a\nbogus = 1\n"}},
     kValidRun,
     1,
     "unknown key name 'bogus' (line 2 of app.conf)"},
    {"LineWithoutEquals",
     {{"app.conf", "101 = a\n\nno equals here\n"}},
     kValidRun,
     1,
     "line without '=' (line 3 of app.conf)"},
    {"InvalidUtf8InWideValue", {{"app.conf", "wide.101 = \xC3(\n"}}, kValidRun, 1, "invalid UTF-8"},
    {"MissingConfigFile",
     {},
     {"--template", "launcher", "--config", "absent.conf", "--out", "out.exe"},
     1,
     "cannot open config file 'absent.conf'"},
    {"MissingFileFromConfig",
     {{"app.conf", "file = lib/absent.jar\n"}},
     kValidRun,
     1,
     "cannot open included file 'lib/absent.jar'"},
    {"MissingFileFromCommandLine",
     {},
     validRunPlus({"--file", "absent.bin"}),
     1,
     "cannot open included file 'absent.bin'"},
    {"IncludedDirectory", {{"lib/x", "1"}}, validRunPlus({"--file", "lib"}), 1, "not a regular file"},
    {"TemplateCarriesBlock",
     {{"launcher", pack_test::simplePe() + bytes("\xD5\x13\xE4\xE8\0\0\0\0\0\0\0\0")}},
     kValidRun,
     1,
     "already carries a block"},
    {"GarbageTemplate", {{"launcher", "not a launcher at all"}}, kValidRun, 1, "cannot read the template's headers"},
    {"TruncatedTemplate",
     {{"launcher", pack_test::simpleElf().substr(0, 300)}},
     kValidRun,
     1,
     "cannot read the template's headers"},
    {"MissingTemplate", {}, {"--template", "absent", "--out", "out.exe"}, 1, "cannot open template 'absent'"},
    {"UnknownKeyInSet", {}, validRunPlus({"--set", "bogus=1"}), 1, "unknown key name 'bogus' (--set bogus=1)"},
    {"InvalidUtf8InSet", {}, validRunPlus({"--set", "wide.5=\xFF"}), 1, "invalid UTF-8"},
    {"UnknownOption", {}, validRunPlus({"--bogus"}), 2, "unknown argument '--bogus'"},
    {"SetWithoutEquals", {}, validRunPlus({"--set", "101"}), 2, "--set needs KEY=VALUE"},
    {"MissingTemplateOption", {}, {"--out", "out.exe"}, 2, "missing --template"},
    {"SwitchNotZeroOrOne",
     {{"app.conf", "main.class = M\nsingle.instance = yes\n"}},
     kValidRun,
     1,
     "zelto-pack: app.conf:2: single.instance: yes: expected 0 or 1\n"},
    {"SwitchByNumber", {{"app.conf", "108 = true\n"}}, kValidRun, 1, "app.conf:1: 108: true: expected 0 or 1"},
    {"ColourByName",
     {},
     validRunPlus({"--set", "splash.status.color = red"}),
     1,
     "zelto-pack: --set splash.status.color: red: expected a colour r,g,b"},
    {"ColourPartTooLarge", {}, validRunPlus({"--set", "10121=0,256,0"}), 1, "--set 10121: 0,256,0: expected"},
    {"NumberWithUnit",
     {{"app.conf", "splash.width = 12px\n"}},
     kValidRun,
     1,
     "app.conf:1: splash.width: 12px: expected a decimal integer"},
    {"VersionInWords",
     {{"app.conf", "java.version.min = seventeen\n"}},
     kValidRun,
     1,
     "java.version.min: seventeen: expected a Java version"},
    {"SearchUnknownLetter",
     {{"app.conf", "jvm.search = Q/opt/java\n"}},
     kValidRun,
     1,
     "jvm.search: Q/opt/java: expected ';'-separated entries"},
    {"SearchDirectoryMissing", {{"app.conf", "jvm.search = B;S\n"}}, kValidRun, 1, "jvm.search: B;S: expected"},
    {"ClassPathUnknownType", {{"app.conf", "classpath = X1app.jar\n"}}, kValidRun, 1, "classpath: X1app.jar: expected"},
    {"ClassPathWithoutValue", {{"app.conf", "classpath = A1app.jar;D1\n"}}, kValidRun, 1, "classpath: A1app.jar;D1"},
    {"UnknownAppType", {{"app.conf", "app.type = 9\n"}}, kValidRun, 1, "app.type: 9: expected an application type"},
    {"AppTypeJustPastTheLast",
     {{"app.conf", "app.type = 6\n"}},
     kValidRun,
     1,
     "app.type: 6: expected an application type"},
    {"UnknownFlavour", {{"app.conf", "flavour = standalone\n"}}, kValidRun, 1, "flavour: standalone: expected e"},
    {"HeapShareOfNothing", {{"app.conf", "vm.heap.percent = 0\n"}}, kValidRun, 1, "vm.heap.percent: 0: expected a"},
    {"HeapShareAboveAll", {{"app.conf", "vm.heap.percent = 101\n"}}, kValidRun, 1, "vm.heap.percent: 101: expected"},
    {"HeapFloorWithUnit", {{"app.conf", "vm.heap.floor = 512m\n"}}, kValidRun, 1, "vm.heap.floor: 512m: expected a"},
    {"HeapCeilingTheVmRefuses",
     {{"app.conf", "vm.heap.ceiling = 1\n"}},
     kValidRun,
     1,
     "vm.heap.ceiling: 1: expected a size in MB from 16 to 999999999"},
    {"HeapFloorTooLong",
     {{"app.conf", "vm.heap.floor = 1000000000\n"}},
     kValidRun,
     1,
     "vm.heap.floor: 1000000000: expected a size in MB from 16 to 999999999"},
    {"FileVersionPartTooLarge",
     {{"app.conf", "version.file = 1.2.3.65536\n"}},
     kValidRun,
     1,
     "version.file: 1.2.3.65536: expected 1 to 4"},
    {"FileVersionTooLong",
     {},
     validRunPlus({"--set", "version.product=1.2.3.4.5"}),
     1,
     "--set version.product: 1.2.3.4.5: expected"},
    {"UnknownExecutionLevel",
     {{"app.conf", "manifest.execution.level = admin\n"}},
     kValidRun,
     1,
     "manifest.execution.level: admin: expected asInvoker"},
    {"SplashLibraryWithoutImage",
     {{"app.conf", "splash.enabled = 1\nsplash.library = 1\n"}},
     kValidRun,
     1,
     "app.conf:2: splash.library: 1: expected --splash-image"},
    {"SameNameTwice",
     {{"lib/a.bin", "other"}},
     validRunPlus({"--file", "lib/a.bin"}),
     1,
     "two included files have the name 'a.bin'"},
    {"SameNameInOtherCaseOnWindows",
     {{"A.BIN", "other"}},
     validRunPlus({"--file", "A.BIN"}),
     1,
     "two included files have the name 'A.BIN' (Windows"},
    {"HostileExplicitName",
     {{"app.conf", "file = a.bin\nfiles.names = ../../x\n"}},
     kValidRun,
     1,
     "included file name '../../x' cannot be used"},
    {"OutIsTheTemplate",
     {},
     {"--template", "launcher", "--config", "app.conf", "--out", "./launcher"},
     1,
     "--out './launcher' is the template 'launcher'"},
    {"OutIsTheConfigFile",
     {},
     {"--template", "launcher", "--config", "app.conf", "--out", "app.conf"},
     1,
     "is the config file 'app.conf'"},
    {"OutIsAnIncludedFile",
     {},
     {"--template", "launcher", "--config", "app.conf", "--out", "a.bin"},
     1,
     "--out 'a.bin' is the included file 'a.bin'"},
    {"MissingSplashBitmapIsNamed",
     {},
     validRunPlus({"--splash-bitmap", "absent.bmp"}),
     1,
     "zelto-pack: cannot open splash bitmap 'absent.bmp': No such file or directory\n"},
    {"BrokenManifest",
     {{"app.conf", "manifest.file = own.xml\n"}, {"own.xml", "<assembly>"}},
     kValidRun,
     1,
     "manifest file 'own.xml' is not well-formed XML: <assembly> is not closed"},
    {"MissingAppIcon",
     {},
     validRunPlus({"--icon", "absent.ico"}),
     1,
     "zelto-pack: cannot open application icon 'absent.ico'"},
    {"BrokenAppIcon",
     {{"x.ico", "not an icon"}},
     validRunPlus({"--icon", "x.ico"}),
     1,
     "zelto-pack: application icon 'x.ico' is not a usable ICO file"},
    {"CharacterOutsideTheCodePage",
     {{"app.conf", "message.caption = \xCE\xA9mega\n"}},
     kValidRun,
     1,
     "zelto-pack: app.conf:1: message.caption: the character '\xCE\xA9' (U+03A9) cannot be written in code page 1252"},
    {"UnknownCodePage", {}, validRunPlus({"--codepage", "4242"}), 1, "code page 4242 is not one the builder knows"},
    {"BrokenSplashBitmapIsNamed",
     {{"s.bmp", "BM not really"}},
     validRunPlus({"--splash-bitmap", "s.bmp"}),
     1,
     "zelto-pack: splash bitmap 's.bmp' is not a usable BMP file"},
};

// Each parameter pairs an ErrorCase with whether out.exe exists before the run.
class PackProcessError : public testing::TestWithParam<std::tuple<ErrorCase, bool>> {};

TEST_P(PackProcessError, FailsWithOneLineAndLeavesNoOutput) {
    const auto& [c, outputExists] = GetParam();
    TempDir dir;
    // Every case starts from a valid launcher, config and a.bin, so only its own files and
    // arguments make the run fail.
    pack_test::writeBytes(dir.file("launcher"), pack_test::simplePe());
    pack_test::writeBytes(dir.file("app.conf"), "main.class = M\nfile = a.bin\n");
    pack_test::writeBytes(dir.file("a.bin"), "abc");
    // Case files are written last and so replace a default of the same name, such as app.conf.
    for (const auto& [name, content] : c.files) pack_test::writeBytes(dir.file(name), content);
    // With a previous output in place, a failing run must leave its content unchanged, not
    // truncate or replace it.
    if (outputExists) pack_test::writeBytes(dir.file("out.exe"), "previous output");
    // The tree is recorded once all inputs exist, so any file the run adds or removes, a temporary
    // one included, shows up as a difference.
    std::set<std::string> before = pack_test::listTree(dir.path());

    pack_test::ProcessResult result = pack_test::runPackProcess(c.arguments, dir.path().string());

    EXPECT_EQ(result.exitCode, c.exitCode) << result.standardError;
    // Standard error must start with the program prefix and have its first newline as its last
    // character: exactly one line.
    EXPECT_EQ(result.standardError.rfind("zelto-pack: ", 0), 0u) << result.standardError;
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1) << result.standardError;
    EXPECT_NE(result.standardError.find(c.message), std::string::npos) << result.standardError;
    EXPECT_EQ(pack_test::listTree(dir.path()), before);
    if (outputExists) {
        EXPECT_EQ(pack_test::readBytes(dir.file("out.exe")), "previous output");
    }
}

// Test names join the case name with the output flag, for example UnknownKeyName_OutputExists.
std::string errorCaseName(const testing::TestParamInfo<PackProcessError::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_OutputExists" : "_NoOutput");
}

// testing::Combine runs every error case twice, once without and once with an existing out.exe.
INSTANTIATE_TEST_SUITE_P(AllErrors, PackProcessError, testing::Combine(testing::ValuesIn(kErrorCases), testing::Bool()),
                         errorCaseName);

}  // namespace
