// A Windows product as Explorer sees it: its own icon, version information and manifest, read back with the Windows
// functions under Wine; the packed launcher still starts and reads its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Harness.h"
#include "ImageFiles.h"

namespace e2e {
namespace {

// Fixture for Windows launcher products. Each test packs a launcher and inspects it with
// verprobe.exe under Wine.
class ProductOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        // verprobe.exe is looked for beside the default Wine runner. If it or the Windows template
        // is missing, SetUp skips the test body.
        probe = std::filesystem::path(ZELTO_WINRUN_DEFAULT).parent_path() / "verprobe.exe";
        if (ws->templatePath().empty() || !std::filesystem::exists(probe)) GTEST_SKIP() << "Windows build missing";
        // app.ico holds three sizes and splash.ico two. The tests pass them with --icon and
        // --splash-icon.
        writeFile(ws->dir() / "app.ico", test_images::icoFile({16, 32, 48}, 0x3366CC));
        writeFile(ws->dir() / "splash.ico", test_images::icoFile({16, 32}, 0x00FF00));
    }

    std::string probeOutput(const std::string& launcher) const {
        // The empty overrides let the probe inherit the test's environment unchanged. The
        // launcher's path is given in Windows form.
        ProcessResult result = runProcess(
            {std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh", probe.string(), windowsPath(launcher)}, {});
        // EXPECT rather than ASSERT, so the output is still returned for the caller to compare.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    // The launcher still starts and reads its block.
    void expectStarts(const std::string& launcher) const {
        // The program running under Wine writes the record at this path, so the path is given in
        // Windows form.
        ProcessResult started = ws->run(launcher, {}, {{"ZELTO_FAKEJVM_LOG", windowsPath(ws->dir() / "record.txt")}});
        EXPECT_EQ(started.exitCode, 0) << started.err;
        // Finding x.Y, the configured main.class, as the first main argument shows that the
        // launcher read its configuration block.
        EXPECT_NE(readFile(ws->dir() / "record.txt").find("main arg 1: x.Y\n"), std::string::npos);
    }

    std::unique_ptr<Workspace> ws;
    std::filesystem::path probe;
};

TEST_F(ProductOnWindows, IconVersionInformationAndManifestAreWhatExplorerReads) {
    std::string launcher = ws->launcherName("app");
    // The version strings carry non-ASCII UTF-8 bytes, which are compared byte for byte with the
    // probe's output below.
    ProcessResult packed = ws->pack(
        ws->runtimeConfig() +
            "app.type = 2\n"
            "main.class = x.Y\n"
            "version.file = 1.2.3\n"
            "version.company = Z\xC3\xA9lto Ltd\n"
            "version.description = Demo \xE2\x9C\x93 application\n"
            "version.product.name = Zelto Demo\n"
            "version.copyright = \xC2\xA9 2026 Z\xC3\xA9lto\n"
            "version.internal.name = demo\n",
        launcher, {"--icon", (ws->dir() / "app.ico").string(), "--splash-icon", (ws->dir() / "splash.ico").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    std::string out = probeOutput(launcher);
    // Only the part before the manifest is compared exactly. If there is no manifest line, npos
    // keeps the whole output.
    std::string head = out.substr(0, out.find("manifest "));
    EXPECT_EQ(head,
              "icon 32x32 3\n"
              "fixed 1.2.3.0 1.2.3.0\n"
              "translation 0409 1200\n"
              "CompanyName=Z\xC3\xA9lto Ltd\n"
              "FileDescription=Demo \xE2\x9C\x93 application\n"
              "FileVersion=1.2.3\n"
              "InternalName=demo\n"
              "LegalCopyright=\xC2\xA9 2026 Z\xC3\xA9lto\n"
              "OriginalFilename=app.exe\n"
              "ProductName=Zelto Demo\n"
              "ProductVersion=1.2.3\n");
    // The generated manifest is checked for fragments only, so its layout and attribute order are
    // free.
    for (const char* part : {"level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                             "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "name=\"Microsoft.Windows.Common-Controls\"",
                             ">true/pm</dpiAware>", ">PerMonitorV2,PerMonitor</dpiAwareness>", ">true</longPathAware>"})
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
    expectStarts(launcher);
}

TEST_F(ProductOnWindows, OwnManifestIsStoredAsWrittenAndNoVersionKeyMeansNoVersionInformation) {
    // CRLF line endings make the exact comparison below catch any rewriting of the file.
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
        "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>"
        "<requestedExecutionLevel level=\"asInvoker\"/></requestedPrivileges></security></trustInfo>\r\n"
        "</assembly>\r\n";
    writeFile(ws->dir() / "own.manifest", manifest);
    std::string launcher = ws->launcherName("app");
    ProcessResult packed = ws->pack(ws->runtimeConfig() + "app.type = 2\nmain.class = x.Y\nmanifest.file = " +
                                        (ws->dir() / "own.manifest").string() + "\n",
                                    launcher);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // With no --icon and no version key, the probe reports both as missing. The manifest line
    // gives the byte count, followed by the bytes exactly as written.
    EXPECT_EQ(probeOutput(launcher),
              "icon missing\nversion missing\nmanifest " + std::to_string(manifest.size()) + "\n" + manifest);
    expectStarts(launcher);
}

}  // namespace
}  // namespace e2e
