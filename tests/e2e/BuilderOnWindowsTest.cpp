// zelto-pack.exe, the builder built for Windows, run under Wine with paths in Windows form: it packs a Windows
// launcher that then runs, converts the texts to the code page and refuses what the Linux builder refuses.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "ImageFiles.h"

namespace e2e {
namespace {

class BuilderOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        builder = std::filesystem::path(ZELTO_WINRUN_DEFAULT).parent_path() / "zelto-pack.exe";
        if (ws->templatePath().empty() || !std::filesystem::exists(builder)) GTEST_SKIP() << "Windows build missing";
    }

    ProcessResult packUnderWine(const std::string& config, const std::vector<std::string>& options,
                                const std::map<std::string, std::string>& environment = {}) const {
        writeFile(ws->dir() / "app.cfg", config);
        std::vector<std::string> argv = {std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh",
                                         builder.string(),
                                         "--template",
                                         windowsPath(ws->templatePath()),
                                         "--config",
                                         windowsPath(ws->dir() / "app.cfg")};
        argv.insert(argv.end(), options.begin(), options.end());
        return runProcess(argv, environment);
    }

    std::unique_ptr<Workspace> ws;
    std::filesystem::path builder;
};

TEST_F(BuilderOnWindows, PacksALauncherThatRuns) {
    std::filesystem::create_directories(ws->dir() / "lib");
    writeFile(ws->dir() / "lib" / "data.bin", "included");
    writeFile(ws->dir() / "app.ico", test_images::icoFile({16, 32}, 0x4488CC));
    std::string launcher = ws->launcherName("app");
    ProcessResult packed =
        packUnderWine(ws->runtimeConfig() +
                          "app.type = 2\nmain.class = x.Y\nfile = lib\\data.bin\n"
                          "message.caption = Z\xC3\xA9lto\nversion.file = 2.5\n",
                      {"--out", windowsPath(launcher), "--icon", windowsPath(ws->dir() / "app.ico")});
    ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;

    ProcessResult inspected = runProcess({ZELTO_PACK_DEFAULT, "--inspect", launcher}, {});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
    for (const char* line :
         {"\n  1000 message.caption = Z\xC3\xA9lto\n", "\n  2003 files.names = data.bin;zelto-runtime.jar\n",
          "\n  data.bin (8 bytes)\n", "\n  GROUP_ICON 1 (", "file version 2.5.0.0"})
        EXPECT_NE(inspected.out.find(line), std::string::npos) << line << "\n" << inspected.out;

    ProcessResult started = ws->run(launcher, {}, {{"ZELTO_FAKEJVM_LOG", windowsPath(ws->dir() / "record.txt")}});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_NE(readFile(ws->dir() / "record.txt").find("main arg 1: x.Y\n"), std::string::npos);
}

TEST_F(BuilderOnWindows, RefusesWithOneLineAndWritesNothing) {
    const std::pair<std::string, const char*> cases[] = {
        {"message.caption = \xCE\xA9\n",
         "message.caption: the character '\xCE\xA9' (U+03A9) cannot be written in code page 1252"},
        {"single.instance = yes\n", "single.instance: yes: expected 0 or 1"},
        {"file = a\\con.txt\n", "included file name 'con.txt' cannot be used: it is a Windows device name"},
    };
    std::filesystem::create_directories(ws->dir() / "a");
    writeFile(ws->dir() / "a" / "con.txt", "x");
    for (const auto& [config, message] : cases) {
        ProcessResult packed = packUnderWine(config, {"--out", windowsPath(ws->dir() / "out.exe"), "--no-runtime"});
        EXPECT_EQ(packed.exitCode, 1) << config;
        EXPECT_NE(packed.err.find(message), std::string::npos) << packed.err;
        EXPECT_FALSE(std::filesystem::exists(ws->dir() / "out.exe"));
    }
    ProcessResult overTemplate = packUnderWine("", {"--out", windowsPath(ws->templatePath()), "--no-runtime"});
    EXPECT_EQ(overTemplate.exitCode, 1);
    EXPECT_NE(overTemplate.err.find("is the template"), std::string::npos) << overTemplate.err;
}

// Names in and beyond the Western code page 1252, the ANSI code page the builder runs in here: each is the stem of
// the configuration file, of an included file named by "file =", of one named by --file, of --out, and the caption.
// The launcher's code page is one that holds the name, as a product for those users would choose.
struct NonAsciiName {
    const char* name;
    const char* stem;
    int codePage;
};

const NonAsciiName kNonAsciiNames[] = {
    {"Western", "my\xC3\xA4pp-d\xC3\xA4ten", 1252},       // myäpp-däten
    {"French", "Caf\xC3\xA9 cr\xC3\xA8me", 1252},         // Café crème, with a space
    {"Cyrillic", "\xD0\x96\xD1\x83\xD0\xBA", 1251},       // Жук: not in the ANSI code page
    {"Cjk", "\xE4\xB8\xAD\xE6\x96\x87", 936},             // 中文
    {"BeyondTheBasicPlane", "a\xF0\x9F\x98\x80", 65001},  // a😀: a surrogate pair in UTF-16
};

class BuilderNamesOnWindows : public BuilderOnWindows, public ::testing::WithParamInterface<NonAsciiName> {};

// The Windows builder packs every name the Linux builder packs, into the same bytes. Wine hands the command line
// over as UTF-16 only when its locale's character set is UTF-8; de_DE.UTF-8 keeps the ANSI code page 1252.
TEST_P(BuilderNamesOnWindows, PacksTheSameBytesAsTheLinuxBuilder) {
    const std::string stem = GetParam().stem;
    const std::map<std::string, std::string> western = {{"ZELTO_WINE_LOCALE", "de_DE.UTF-8"},
                                                        {"LC_ALL", "de_DE.UTF-8"}};
    std::filesystem::path dir = ws->dir() / std::filesystem::u8path(stem);
    std::filesystem::create_directories(dir / "linux");
    std::filesystem::create_directories(dir / "windows");
    writeFile(dir / std::filesystem::u8path(stem + ".jar"), "from the configuration");
    writeFile(dir / std::filesystem::u8path(stem + ".bin"), "from the command line");
    std::filesystem::path config = dir / std::filesystem::u8path(stem + ".cfg");
    writeFile(config, "codepage = " + std::to_string(GetParam().codePage) +
                          "\nversion.file = 1.2\nmessage.caption = " + stem + "\nfile = " + stem + ".jar\n");
    std::filesystem::path cliFile = dir / std::filesystem::u8path(stem + ".bin");
    std::filesystem::path out = std::filesystem::u8path(stem + ".exe");

    std::vector<std::string> argv = {std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh",
                                     builder.string(),
                                     "--template",
                                     windowsPath(ws->templatePath()),
                                     "--config",
                                     windowsPath(config),
                                     "--file",
                                     windowsPath(cliFile),
                                     "--out",
                                     windowsPath(dir / "windows" / out),
                                     "--no-runtime"};
    ProcessResult windows = runProcess(argv, western);
    ASSERT_EQ(windows.exitCode, 0) << windows.out << windows.err;
    ProcessResult linux =
        runProcess({ZELTO_PACK_DEFAULT, "--template", ws->templatePath(), "--config", config.string(), "--file",
                    cliFile.string(), "--out", (dir / "linux" / out).string(), "--no-runtime"},
                   {});
    ASSERT_EQ(linux.exitCode, 0) << linux.err;

    std::string packed = readFile(dir / "windows" / out);
    EXPECT_TRUE(packed == readFile(dir / "linux" / out)) << "the two builders packed different bytes";
    ProcessResult inspected = runProcess({ZELTO_PACK_DEFAULT, "--inspect", (dir / "windows" / out).string(),
                                          "--codepage", std::to_string(GetParam().codePage)},
                                         {});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
    for (const std::string& line : {"\n  2003 files.names = " + stem + ".jar;" + stem + ".bin\n",
                                    "\n  " + stem + ".jar (22 bytes)\n", "\n  " + stem + ".bin (21 bytes)\n"})
        EXPECT_NE(inspected.out.find(line), std::string::npos) << line << "\n" << inspected.out;
    // Nothing but the output is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "windows"), {}), 1);

    // The same file under its wide name is recognised: packing over the configuration file is refused.
    argv[argv.size() - 2] = windowsPath(config);
    ProcessResult overConfig = runProcess(argv, western);
    EXPECT_EQ(overConfig.exitCode, 1);
    EXPECT_NE(overConfig.err.find("is the config file"), std::string::npos) << overConfig.err;
    EXPECT_EQ(readFile(config).rfind("codepage = ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, BuilderNamesOnWindows, ::testing::ValuesIn(kNonAsciiNames),
                         [](const ::testing::TestParamInfo<NonAsciiName>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
