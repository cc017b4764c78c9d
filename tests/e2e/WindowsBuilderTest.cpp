// zelto-pack.exe, the builder built for Windows, run under Wine with paths in Windows form: it packs a Windows
// launcher that then runs, converts the texts to the code page and refuses what the Linux builder refuses.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "ImageFiles.h"

namespace e2e {
namespace {

// Packs with the Windows-built builder under Wine; the resulting launchers are inspected and
// started with the workspace harness.
class WindowsBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        // The builder is expected next to the file ZELTO_WINRUN_DEFAULT names, in the same
        // directory.
        builder = std::filesystem::path(ZELTO_WINRUN_DEFAULT).parent_path() / "zelto-pack.exe";
        // Skips when either the Windows template or the Windows builder is missing.
        if (ws->templatePath().empty() || !std::filesystem::exists(builder)) GTEST_SKIP() << "Windows build missing";
    }

    // Writes `config` to app.cfg, replacing any earlier one, and runs the builder through
    // wine-run.sh with template and config paths in Windows form; `options` follow.
    ProcessResult packUnderWine(const std::string& config, const std::vector<std::string>& options) const {
        writeFile(ws->dir() / "app.cfg", config);
        std::vector<std::string> argv = {std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh",
                                         builder.string(),
                                         "--template",
                                         windowsPath(ws->templatePath()),
                                         "--config",
                                         windowsPath(ws->dir() / "app.cfg")};
        argv.insert(argv.end(), options.begin(), options.end());
        return runProcess(argv, {});
    }

    std::unique_ptr<Workspace> ws;
    std::filesystem::path builder;
};

TEST_F(WindowsBuilder, PacksALauncherThatRuns) {
    std::filesystem::create_directories(ws->dir() / "lib");
    writeFile(ws->dir() / "lib" / "data.bin", "included");
    // An icon holding 16- and 32-pixel images, checked later as a GROUP_ICON resource.
    writeFile(ws->dir() / "app.ico", test_images::icoFile({16, 32}, 0x4488CC));
    std::string launcher = ws->launcherName("app");
    ProcessResult packed =
        packUnderWine(ws->runtimeConfig() +
                          "app.type = 2\nmain.class = x.Y\nfile = lib\\data.bin\n"
                          "message.caption = Z\xC3\xA9lto\nversion.file = 2.5\n",
                      {"--out", windowsPath(launcher), "--icon", windowsPath(ws->dir() / "app.ico")});
    ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;

    // Inspected with the host build's builder rather than under Wine.
    ProcessResult inspected = runProcess({ZELTO_PACK_DEFAULT, "--inspect", launcher}, {});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
    // The caption must come back as written; "included" is 8 bytes; the runtime jar is listed
    // after data.bin; version 2.5 is widened to four parts.
    for (const char* line :
         {"\n  1000 message.caption = Z\xC3\xA9lto\n", "\n  2003 files.names = data.bin;zelto-runtime.jar\n",
          "\n  data.bin (8 bytes)\n", "\n  GROUP_ICON 1 (", "file version 2.5.0.0"})
        EXPECT_NE(inspected.out.find(line), std::string::npos) << line << "\n" << inspected.out;

    // The runtime records its arguments in that file; main.class must arrive as main argument 1.
    ProcessResult started = ws->run(launcher, {}, {{"ZELTO_FAKEJVM_LOG", windowsPath(ws->dir() / "record.txt")}});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_NE(readFile(ws->dir() / "record.txt").find("main arg 1: x.Y\n"), std::string::npos);
}

TEST_F(WindowsBuilder, RefusesWithOneLineAndWritesNothing) {
    // A character outside code page 1252, a value other than 0 or 1 and a Windows device name as
    // an included file's name.
    const std::pair<std::string, const char*> cases[] = {
        {"message.caption = \xCE\xA9\n",
         "message.caption: the character '\xCE\xA9' (U+03A9) cannot be written in code page 1252"},
        {"single.instance = yes\n", "single.instance: yes: expected 0 or 1"},
        {"file = a\\con.txt\n", "included file name 'con.txt' cannot be used: it is a Windows device name"},
    };
    std::filesystem::create_directories(ws->dir() / "a");
    // The file exists, so the refusal comes from its name and not from a missing file.
    writeFile(ws->dir() / "a" / "con.txt", "x");
    for (const auto& [config, message] : cases) {
        ProcessResult packed = packUnderWine(config, {"--out", windowsPath(ws->dir() / "out.exe"), "--no-runtime"});
        EXPECT_EQ(packed.exitCode, 1) << config;
        EXPECT_NE(packed.err.find(message), std::string::npos) << packed.err;
        // A refused pack must leave no output behind.
        EXPECT_FALSE(std::filesystem::exists(ws->dir() / "out.exe"));
    }
    // An output path equal to the template path is refused, so the template cannot be overwritten.
    ProcessResult overTemplate = packUnderWine("", {"--out", windowsPath(ws->templatePath()), "--no-runtime"});
    EXPECT_EQ(overTemplate.exitCode, 1);
    EXPECT_NE(overTemplate.err.find("is the template"), std::string::npos) << overTemplate.err;
}

}  // namespace
}  // namespace e2e
