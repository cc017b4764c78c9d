// What the builder completes or reports on its own when packing: trimmed --set values, the splash size taken from
// the bitmap, warnings for keys without effect, and names that only differ in case on Linux.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "BlockParser.h"
#include "ImageFiles.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "output/TemplateEnd.h"

namespace {

using pack_test::TempDir;

// The builder's run and the narrow values parsed from the output's data block. narrow stays empty
// when the run fails.
struct Packed {
    pack_test::ProcessResult result;
    std::map<int32_t, std::string> narrow;
};

// Writes launcher and config, then runs the builder with the fixed arguments and any extra ones
// appended after --out. Tests that reuse one dir overwrite launcher, app.conf and out on each
// call.
Packed pack(const TempDir& dir, const std::string& launcher, const std::string& config,
            std::vector<std::string> extra = {}) {
    pack_test::writeBytes(dir.file("launcher"), launcher);
    pack_test::writeBytes(dir.file("app.conf"), config);
    std::vector<std::string> arguments = {"--template", "launcher", "--config", "app.conf", "--out", "out"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Packed packed{pack_test::runPackProcess(arguments, dir.path().string()), {}};
    if (packed.result.exitCode != 0) return packed;
    // Resources may have grown the template: its headers say where the block starts.
    std::string image = pack_test::readBytes(dir.file("out"));
    std::istringstream in(image);
    // The headers of the written file, not of the input template, give the offset where parseBlock
    // starts reading.
    int64_t blockAt = pack::templateContentEnd(in, static_cast<int64_t>(image.size()));
    packed.narrow = pack_test::parseBlock(image, static_cast<size_t>(blockAt)).narrow;
    return packed;
}

TEST(PackChecks, SetValuesAreTrimmedLikeFileValues) {
    TempDir dir;
    // Leading and trailing spaces and tabs around the key and the value are dropped. The
    // java.version.min value is expected under key 126 as "17", and "\t a b \t" becomes "a b"
    // under key 1005.
    Packed packed = pack(dir, pack_test::simpleElf(), "main.class = M\n",
                         {"--set", " java.version.min =  17 ", "--set", "message.1005=\t a b \t"});
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    EXPECT_EQ(packed.narrow.at(126), "17");
    EXPECT_EQ(packed.narrow.at(1005), "a b");
}

TEST(PackChecks, SplashSizeComesFromTheBitmapUnlessGiven) {
    TempDir dir;
    // A 48 by 20 bitmap with every pixel 0.
    pack_test::writeBytes(dir.file("s.bmp"), test_images::bmpFile(48, 20, [](int, int) { return 0u; }));
    std::string linuxTemplate = pack_test::readBytes(ZELTO_LINUX_TEMPLATE);
    Packed fromBitmap = pack(dir, linuxTemplate, "splash.enabled = 1\n", {"--splash-bitmap", "s.bmp"});
    ASSERT_EQ(fromBitmap.result.exitCode, 0) << fromBitmap.result.standardError;
    EXPECT_EQ(fromBitmap.narrow.at(141), "48");
    EXPECT_EQ(fromBitmap.narrow.at(142), "20");

    // Only the given width replaces the bitmap's; the height still comes from the bitmap, 20.
    Packed given = pack(dir, linuxTemplate, "splash.enabled = 1\nsplash.width = 30\n", {"--splash-bitmap", "s.bmp"});
    ASSERT_EQ(given.result.exitCode, 0) << given.result.standardError;
    EXPECT_EQ(given.narrow.at(141), "30");
    EXPECT_EQ(given.narrow.at(142), "20");
}

TEST(PackChecks, KeysWithoutEffectAreWarnedAboutButPacked) {
    TempDir dir;
    // Each key without effect gets one warning with its config line, in line order, and is still
    // packed: splash.title lands under key 101 as "T".
    Packed packed = pack(dir, pack_test::simpleElf(), "splash.title = T\nmain.path1 = x\nsplash.status.size = 9\n");
    ASSERT_EQ(packed.result.exitCode, 0);
    EXPECT_EQ(packed.result.standardError,
              "zelto-pack: warning: app.conf:1: splash.title: has no effect without splash.enabled = 1\n"
              "zelto-pack: warning: app.conf:2: main.path1: has no effect without main.path1.enabled = 1\n"
              "zelto-pack: warning: app.conf:3: splash.status.size: has no effect without splash.enabled = 1\n");
    EXPECT_EQ(packed.narrow.at(101), "T");

    Packed quiet = pack(dir, pack_test::simpleElf(), "splash.enabled = 1\nsplash.title = T\n");
    EXPECT_EQ(quiet.result.standardError, "");

    // The heap floor and ceiling each need vm.heap.percent. Once the percent is set, a floor alone
    // is quiet, and the percent is packed under key 20103.
    Packed heap = pack(dir, pack_test::simpleElf(), "vm.heap.floor = 512\nvm.heap.ceiling = 8192\n");
    EXPECT_EQ(heap.result.standardError,
              "zelto-pack: warning: app.conf:1: vm.heap.floor: has no effect without vm.heap.percent\n"
              "zelto-pack: warning: app.conf:2: vm.heap.ceiling: has no effect without vm.heap.percent\n");
    Packed shared = pack(dir, pack_test::simpleElf(), "vm.heap.percent = 25\nvm.heap.floor = 512\n");
    EXPECT_EQ(shared.result.standardError, "");
    EXPECT_EQ(shared.narrow.at(20103), "25");
}

// With a version bound set, a search entry that the launcher's relaxed pass takes whatever the runtime's version
// is warned about: a bundled runtime older than the bound would still run the application.
struct RelaxedCase {
    const char* name;
    bool windows;
    const char* config;
    // An empty list expects standard error to be completely empty.
    const char* warnedEntries;  // the entries warned about, ';'-separated, in order
};

class RelaxedPass : public ::testing::TestWithParam<RelaxedCase> {};

TEST_P(RelaxedPass, EntriesTakenWhateverTheirVersionAreWarnedAbout) {
    const RelaxedCase& c = GetParam();
    TempDir dir;
    Packed packed = pack(dir, c.windows ? pack_test::simplePe() : pack_test::simpleElf(), c.config);
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    std::string expected;
    std::string entries = c.warnedEntries;
    // Splits the list on ';' into one expected warning line per entry, in order:
    // "B/opt/jre;Rlib/jre" gives two lines. An empty list skips the loop.
    for (size_t start = 0; start < entries.size();) {
        size_t end = entries.find(';', start);
        if (end == std::string::npos) end = entries.size();
        expected += "zelto-pack: warning: app.conf:1: jvm.search: " + entries.substr(start, end - start) +
                    ": a runtime found here is taken in the relaxed pass whatever its version, so java.version.min "
                    "and java.version.max do not hold for it\n";
        start = end + 1;
    }
    EXPECT_EQ(packed.result.standardError, expected);
}

// On Linux, a relative A or R entry is warned about and an absolute one is not, while B entries
// are warned about either way. Nothing is warned about without a bound, or with a bound given as
// empty. On Windows, c:\java and \\srv\jre count as absolute but /opt/jre does not. Y, S and E
// entries are never warned about in these cases.
INSTANTIATE_TEST_SUITE_P(
    Table, RelaxedPass,
    ::testing::Values(
        RelaxedCase{"RelativeAOnLinux", false, "jvm.search = Ajre;EJAVA_HOME;S\njava.version.min = 21\n", "Ajre"},
        RelaxedCase{"AbsoluteAOnLinux", false, "jvm.search = A/opt/jre;R\"/opt/jdk\njava.version.min = 21\n", ""},
        RelaxedCase{"BAlwaysOnLinux", false, "jvm.search = B/opt/jre;Rlib/jre;Y\njava.version.max = 17\n",
                    "B/opt/jre;Rlib/jre"},
        RelaxedCase{"NoBoundNoWarning", false, "jvm.search = Ajre;Bjre\n", ""},
        RelaxedCase{"EmptyBoundNoWarning", false, "jvm.search = Bjre\njava.version.min =\n", ""},
        RelaxedCase{"AbsoluteOnWindows", true, "jvm.search = Ac:\\java;R\\\\srv\\jre;Ajre\njava.version.min = 11\n",
                    "Ajre"},
        RelaxedCase{"SlashIsRelativeOnWindows", true, "jvm.search = A/opt/jre\njava.version.min = 11\n", "A/opt/jre"}),
    [](const ::testing::TestParamInfo<RelaxedCase>& info) { return info.param.name; });

TEST(PackChecks, NamesDifferingInCaseAreDistinctOnLinux) {
    TempDir dir;
    pack_test::writeBytes(dir.file("a.bin"), "1");
    pack_test::writeBytes(dir.file("up/A.BIN"), "2");
    // Two files in different folders whose names differ only in case are both kept, stored under
    // their base names without the folder.
    Packed packed = pack(dir, pack_test::simpleElf(), "file = a.bin\nfile = up/A.BIN\n");
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    EXPECT_EQ(packed.narrow.at(2003), "a.bin;A.BIN");
}

TEST(PackChecks, WindowsTextsAreWrittenInTheirCodePageAndLinuxTextsStayUtf8) {
    TempDir dir;
    // The caption and the file name both hold é as its two UTF-8 bytes C3 A9.
    const std::string config = "message.caption = Z\xC3\xA9lto\nfile = caf\xC3\xA9.txt\n";
    pack_test::writeBytes(dir.file("caf\xC3\xA9.txt"), "x");
    Packed windows = pack(dir, pack_test::simplePe(), config);
    ASSERT_EQ(windows.result.exitCode, 0) << windows.result.standardError;
    // In the Windows template's default code page, each é becomes the single byte E9, in the
    // caption and in the stored file name alike.
    EXPECT_EQ(windows.narrow.at(1000), "Z\xE9lto");
    EXPECT_EQ(windows.narrow.at(2003), "caf\xE9.txt");

    Packed greek = pack(dir, pack_test::simplePe(), "message.caption = \xCE\xA9\ncodepage = 1253\n");
    ASSERT_EQ(greek.result.exitCode, 0) << greek.result.standardError;
    // With codepage = 1253, the UTF-8 bytes CE A9 become the single byte D9.
    EXPECT_EQ(greek.narrow.at(1000), "\xD9");

    Packed linux = pack(dir, pack_test::simpleElf(), config);
    ASSERT_EQ(linux.result.exitCode, 0) << linux.result.standardError;
    // The Linux template keeps the UTF-8 bytes unchanged.
    EXPECT_EQ(linux.narrow.at(1000), "Z\xC3\xA9lto");
}

TEST(PackChecks, WindowsResourceKeysAreWarnedAboutForLinux) {
    TempDir dir;
    Packed packed = pack(dir, pack_test::simpleElf(), "version.file = 1.0\n");
    ASSERT_EQ(packed.result.exitCode, 0);
    EXPECT_EQ(packed.result.standardError,
              "zelto-pack: warning: app.conf:1: version.file: has no effect in a Linux launcher\n");
}

// A Windows minimal config gets a search list ending in Y and S and a 107 value of "1". The output
// file's name "out" becomes the caption under 1000, and the java.version.min of 11 is written into
// message 1016.
TEST(PackChecks, MinimalConfigurationGetsWorkingDefaults) {
    TempDir dir;
    Packed windows = pack(dir, pack_test::simplePe(), "main.class = M\njava.version.min = 11\n");
    ASSERT_EQ(windows.result.exitCode, 0) << windows.result.standardError;
    EXPECT_EQ(windows.narrow.at(128), "Ajre;EJAVA_HOME;Y;S");
    EXPECT_EQ(windows.narrow.at(107), "1");
    EXPECT_EQ(windows.narrow.at(2001), "e");
    EXPECT_EQ(windows.narrow.at(1000), "out");
    EXPECT_EQ(windows.narrow.at(1016),
              "No suitable Java runtime was found. Install Java 11 or later, or set JAVA_HOME. (error {0})");
    // Each listed default message must be longer than 40 characters, so none is left empty or a
    // bare word.
    for (int32_t message : {1005, 1006, 1007, 1008, 1009, 1010, 1011, 1015, 1016, 1019, 1021})
        EXPECT_GT(windows.narrow.at(message).size(), 40u) << message;
    for (int32_t withDetail : {1006, 1008, 1009, 1016})
        EXPECT_NE(windows.narrow.at(withDetail).find("{0}"), std::string::npos) << withDetail;
    // The windowed 1005 text reads right both with and without the "Log: <path>" line that the launcher adds when
    // the log is on: it never asks a user whose log is on to switch it on.
    EXPECT_NE(windows.narrow.at(1005).find("; when no log is named below, set the environment variable ZELTO_LOG"),
              std::string::npos);

    // Linux gets no Y entry and no 107. The caption comes from version.product.name, and without a
    // minimum version message 1016 asks for Java 8.
    Packed linux = pack(dir, pack_test::simpleElf(), "main.class = M\nversion.product.name = Demo\n");
    ASSERT_EQ(linux.result.exitCode, 0);
    EXPECT_EQ(linux.narrow.at(128), "Ajre;EJAVA_HOME;S");
    EXPECT_EQ(linux.narrow.count(107), 0u);  // quiet: the messages go to standard error
    EXPECT_EQ(linux.narrow.at(1000), "Demo");
    EXPECT_NE(linux.narrow.at(1016).find(" Install Java 8 or later, "), std::string::npos);
}

TEST(PackChecks, GivenValuesWinOverDefaultsEvenWhenEmpty) {
    TempDir dir;
    // jvm.search and message.caption are given empty, and they stay empty instead of taking the
    // defaults checked above.
    Packed packed = pack(dir, pack_test::simplePe(),
                         "app.type = 2\njvm.search =\nmessage.1016 = Custom {0}\nflavour = i\nmessage.caption =\n");
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    EXPECT_EQ(packed.narrow.at(107), "2");
    EXPECT_EQ(packed.narrow.at(128), "");
    EXPECT_EQ(packed.narrow.at(1016), "Custom {0}");
    EXPECT_EQ(packed.narrow.at(2001), "i");
    EXPECT_EQ(packed.narrow.at(1000), "");
}

// A splash hides itself once the application shows a window, unless the configuration says otherwise.
TEST(PackChecks, ASplashClosesOnTheApplicationsWindowUnlessConfigured) {
    const struct {
        const char* config;
        // nullptr expects key 145 to be absent; "(none)" lets a missing key fail the comparison
        // instead of throwing from at.
        const char* autoOff;  // key 145 as packed, or null for none
    } cases[] = {
        {"splash.enabled = 1\n", "1"},
        {"splash.enabled = 1\nsplash.auto.off = 0\n", "0"},
        {"splash.enabled = 1\nsplash.auto.off =\n", ""},
        {"splash.enabled = 0\n", nullptr},
        {"main.class = M\n", nullptr},
    };
    // A fresh directory per case, so no output of an earlier case remains.
    for (const auto& c : cases) {
        TempDir dir;
        Packed packed = pack(dir, pack_test::simpleElf(), c.config);
        ASSERT_EQ(packed.result.exitCode, 0) << c.config << packed.result.standardError;
        if (c.autoOff)
            EXPECT_EQ(packed.narrow.count(145) ? packed.narrow.at(145) : "(none)", c.autoOff) << c.config;
        else
            EXPECT_EQ(packed.narrow.count(145), 0u) << c.config;
    }
}

// The Windows image checksum as the tools that check it compute it: over every byte of the file, the data block
// included, with the CheckSum field counted as zero.
uint32_t wholeFileChecksum(const std::string& file, size_t field) {
    uint64_t sum = 0;
    for (size_t at = 0; at < file.size(); at += 2) {
        uint64_t word = static_cast<unsigned char>(file[at]);
        if (at + 1 < file.size()) word |= static_cast<uint64_t>(static_cast<unsigned char>(file[at + 1])) << 8;
        if (at == field || at == field + 2) word = 0;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<uint32_t>(((sum & 0xFFFF) + (sum >> 16)) + file.size());
}

TEST(PackChecks, ThePeChecksumCoversTheWholeWrittenFile) {
    // The payloads cover no data file, an odd-length one and an even-length one, so the summed
    // file ends on both word boundaries.
    for (const char* payload : {"", "odd", "even"}) {
        TempDir dir;
        pack_test::writeBytes(dir.file("data.bin"), payload);
        Packed packed = pack(
            dir, pack_test::simplePe(), "main.class = M\n",
            std::string(payload).empty() ? std::vector<std::string>{} : std::vector<std::string>{"--file", "data.bin"});
        ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
        std::string file = pack_test::readBytes(dir.file("out"));
        // Only two bytes of the PE header offset at 60 are read; the offset lies in the low bytes.
        size_t peHeader = static_cast<unsigned char>(file[60]) | static_cast<unsigned char>(file[61]) << 8;
        // The CheckSum field sits 64 bytes into the optional header, which follows the 24 bytes of
        // signature and file header.
        size_t field = peHeader + 24 + 64;
        uint32_t stored = 0;
        // Assembles the four stored bytes little-endian, from the highest byte down.
        for (int i = 3; i >= 0; --i) stored = stored << 8 | static_cast<unsigned char>(file[field + i]);
        EXPECT_EQ(stored, wholeFileChecksum(file, field)) << payload;
    }
}

// An empty or relative native library directory would have the launcher's loader search the directory the user
// starts from: such an entry is refused, in the list form each platform's loader reads.
struct NativePathCase {
    const char* value;
    bool linuxPacks;
    bool windowsPacks;
};

// Each entry must be absolute or start with a launcher variable. Linux splits on ':' and Windows
// on ';'. A trailing empty entry, "." or "lib" is refused on both. "/opt/myapp/native" is absolute
// only on Linux, and drive paths and \\server shares only on Windows. "${ZELTO_EXEDIR}natives:"
// packs on Windows, where the colon does not split. "C:native" is refused on both.
TEST(PackChecks, NativeLibraryPathTakesOnlyAbsoluteEntries) {
    const NativePathCase cases[] = {
        {"/opt/myapp/native", true, false},
        {"/opt/myapp/native:", false, false},
        {"lib:", false, false},
        {"lib", false, false},
        {"/opt/nl:.", false, false},
        {"/a;;/b", false, false},
        {"\"/usr/lib", false, false},
        {"${NLP}", true, true},
        {"${launcher:sys.launcherDirectory}natives:/opt/x", true, true},
        {"%ZELTO_EXEDIR%natives", true, true},
        {"${ZELTO_EXEDIR}natives:", false, true},
        {"C:\\app\\native;D:/x;\\\\server\\share", false, true},
        {"C:\\app\\native;natives", false, false},
        {"C:native", false, false},
    };
    // One directory serves all 28 runs; each run overwrites the launcher, config and output.
    TempDir dir;
    for (const NativePathCase& c : cases) {
        for (bool windows : {false, true}) {
            Packed packed = pack(dir, windows ? pack_test::simplePe() : pack_test::simpleElf(),
                                 "main.class = M\nnative.library.path = " + std::string(c.value) + "\n");
            bool packs = windows ? c.windowsPacks : c.linuxPacks;
            EXPECT_EQ(packed.result.exitCode, packs ? 0 : 1)
                << c.value << (windows ? " (Windows)" : " (Linux)") << ": " << packed.result.standardError;
            if (!packs)
                EXPECT_NE(packed.result.standardError.find("search the directory the user starts from"),
                          std::string::npos)
                    << packed.result.standardError;
        }
    }
}

// The application's identity names folders of the user's: a path, a folder's own name or a control character is
// refused when packing, on both platforms; an ordinary name packs.
TEST(PackChecks, ApplicationIdIsOneName) {
    // Both platforms refuse the same values: dots alone, either slash, a drive prefix, a tab or a
    // bell character. The refusal must name app.id and say "must be one name".
    const struct {
        const char* value;
        bool packs;
    } cases[] = {
        {"com.example.App", true},
        {"My App-2_x", true},
        {"../../.ssh", false},
        {"..", false},
        {".", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:evil", false},
        {"tab\there", false},
        {"bell\x07", false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        for (bool windows : {false, true}) {
            Packed packed = pack(dir, windows ? pack_test::simplePe() : pack_test::simpleElf(),
                                 "main.class = M\napp.id = " + std::string(c.value) + "\n");
            EXPECT_EQ(packed.result.exitCode, c.packs ? 0 : 1)
                << c.value << (windows ? " (Windows)" : " (Linux)") << ": " << packed.result.standardError;
            if (!c.packs) {
                EXPECT_NE(packed.result.standardError.find("app.id"), std::string::npos) << packed.result.standardError;
                EXPECT_NE(packed.result.standardError.find("must be one name"), std::string::npos)
                    << packed.result.standardError;
            }
        }
    }
}

// A relative -include-options is read from wherever the launcher is started: the builder says so when packing. An
// absolute name, or one below a launcher variable, is not warned about.
TEST(PackChecks, ARelativeIncludeIsWarnedAbout) {
    TempDir dir;
    // "/etc/..." counts as absolute only on Linux and "C:\..." only on Windows, so each is warned
    // about on the other platform. A quoted name with a space is still found after -Xmx64m. Names
    // starting with a launcher variable are never warned about.
    const struct {
        const char* options;
        bool linuxWarns;
        bool windowsWarns;
    } cases[] = {
        {"-include-options extra.vmoptions", true, true},
        {"-Xmx64m -include-options \"conf/more options.vmoptions\"", true, true},
        {"-include-options /etc/app/extra.vmoptions", false, true},
        {"-include-options C:\\app\\extra.vmoptions", true, false},
        {"-include-options ${ZELTO_EXEDIR}extra.vmoptions", false, false},
        {"-include-options %ZELTO_EXEDIR%extra.vmoptions", false, false},
        {"-Xmx64m", false, false},
    };
    for (const auto& c : cases) {
        for (bool windows : {false, true}) {
            Packed packed = pack(dir, windows ? pack_test::simplePe() : pack_test::simpleElf(),
                                 "main.class = M\nvm.options = " + std::string(c.options) + "\n");
            ASSERT_EQ(packed.result.exitCode, 0) << c.options << ": " << packed.result.standardError;
            bool warned = packed.result.standardError.find(
                              "a relative name is read from the launcher's current "
                              "directory") != std::string::npos;
            EXPECT_EQ(warned, windows ? c.windowsWarns : c.linuxWarns)
                << c.options << (windows ? " (Windows)" : " (Linux)") << ": " << packed.result.standardError;
        }
    }
}

// An environment variable in the VM options or the application's arguments is expanded before the text is split, so
// its value can add options: each is warned about once, the launcher's own variables are not.
TEST(PackChecks, EnvironmentVariablesInOptionsAndArgumentsAreWarnedAbout) {
    TempDir dir;
    Packed packed = pack(dir, pack_test::simpleElf(),
                         "main.class = M\nvm.options = -Dgreeting=\"${GREETING}\" -Dhome=${ZELTO_EXEDIR} ${GREETING}\n"
                         "app.arguments = --user ${USER_NAME} --dir ${launcher:sys.launcherDirectory}\n");
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    const std::string& err = packed.result.standardError;
    EXPECT_NE(err.find("app.conf:2: vm.options: ${GREETING} is expanded before the text is split into options"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("app.conf:3: app.arguments: ${USER_NAME} is expanded before the text is split into arguments"),
              std::string::npos)
        << err;
    size_t first = err.find("${GREETING} is expanded");
    EXPECT_EQ(err.find("${GREETING} is expanded", first + 1), std::string::npos) << "one warning per variable: " << err;
    EXPECT_EQ(err.find("ZELTO_EXEDIR"), std::string::npos) << err;
    EXPECT_EQ(err.find("launcher:sys"), std::string::npos) << err;
}

}  // namespace
