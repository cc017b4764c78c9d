// Splash resources the builder writes into Windows launchers, read back with the Windows resource functions under
// Wine; the packed launcher still starts and reads its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Harness.h"
#include "ImageFiles.h"

namespace e2e {
namespace {

// An unset or empty variable falls back to the default.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// XORs in each byte and then multiplies, with 32-bit unsigned wraparound, and formats the result
// as eight lowercase hex digits. expectedLines uses it as the image line's hash.
std::string fnv1a(const std::string& bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

// Fixture that writes a splash bitmap, icon and PNG for each test and expects resprobe.exe to
// report them.
class ResourcesOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        // Unlike the product fixture, ZELTO_WINRUN can change where resprobe.exe is looked for.
        probe = std::filesystem::path(envOr("ZELTO_WINRUN", ZELTO_WINRUN_DEFAULT)).parent_path() / "resprobe.exe";
        if (ws->templatePath().empty() || !std::filesystem::exists(probe)) GTEST_SKIP() << "Windows build missing";
        // A 48x20 bitmap whose left 24 columns and right 24 columns each take one colour.
        // expectedLines repeats both colours.
        writeFile(ws->dir() / "s.bmp",
                  test_images::bmpFile(48, 20, [](int x, int) { return x < 24 ? 0xFF8000u : 0x0080FFu; }));
        writeFile(ws->dir() / "s.ico", test_images::icoFile({16, 32}, 0x00FF00));
        // A 7x5 PNG whose pixel value is x*30 + y*7000; for example, pixel (2,1) gives 7060. Its
        // bytes are kept so expectedLines can state their size and hash.
        image = test_images::pngFile(7, 5, [](int x, int y) { return static_cast<uint32_t>(x * 30 + y * 7000); });
        writeFile(ws->dir() / "s.png", image);
    }

    std::vector<std::string> resourceOptions() const {
        return {"--splash-bitmap", (ws->dir() / "s.bmp").string(), "--splash-icon", (ws->dir() / "s.ico").string(),
                "--splash-image",  (ws->dir() / "s.png").string()};
    }

    ProcessResult runProbe(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh"};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessResult result = runProcess(argv, {});
        // Removes carriage returns so the probe's Windows line endings compare equal to plain
        // newlines.
        result.out.erase(std::remove(result.out.begin(), result.out.end(), '\r'), result.out.end());
        return result;
    }

    std::string expectedLines() const {
        // The icon count 2 matches the two sizes written to s.ico.
        return "bitmap 48x20 ff8000 0080ff\nicon 32x32 2\nimage " + std::to_string(image.size()) + " " + fnv1a(image) +
               "\n";
    }

    std::unique_ptr<Workspace> ws;
    std::filesystem::path probe;
    std::string image;
};

TEST_F(ResourcesOnWindows, TemplateWithoutResourcesGetsAllThreeAndStillStarts) {
    std::string launcher = ws->launcherName("app");
    // The template has no resources, so all three splash options add new ones.
    ProcessResult packed =
        ws->pack("app.type = 2\n" + ws->runtimeConfig() + "main.class = x.Y\n", launcher, resourceOptions());
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ProcessResult probed = runProbe({probe.string(), windowsPath(launcher)});
    // The trailing kept line reports missing because this template carried no resource of its own.
    EXPECT_EQ(probed.out, expectedLines() + "kept missing\n") << probed.err;

    ProcessResult started = ws->run(launcher, {}, {{"ZELTO_FAKEJVM_LOG", windowsPath(ws->dir() / "record.txt")}});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_NE(readFile(ws->dir() / "record.txt").find("main arg 1: x.Y\n"), std::string::npos);  // the block was read
}

TEST_F(ResourcesOnWindows, TemplateWithResourcesKeepsItsOwnAndLosesTheReplacedOne) {
    // The probe carries RCDATA 77 and an RCDATA 10000 of its own; packed, it still runs and reads itself.
    std::string packedProbe = (ws->dir() / "probe.exe").string();
    // The probe itself serves as the template, so its own resources meet the replacement ones.
    std::vector<std::string> argv = {
        envOr("ZELTO_PACK", ZELTO_PACK_DEFAULT), "--template", probe.string(), "--out", packedProbe, "--no-runtime"};
    std::vector<std::string> options = resourceOptions();
    argv.insert(argv.end(), options.begin(), options.end());
    ProcessResult packed = runProcess(argv, {});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // Run without a launcher argument, unlike the first test.
    ProcessResult probed = runProbe({packedProbe});
    EXPECT_EQ(probed.exitCode, 0);
    EXPECT_EQ(probed.out, expectedLines() + "kept 13\n") << probed.err;
}

}  // namespace
}  // namespace e2e
