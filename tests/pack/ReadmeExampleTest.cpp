// The README's Windows product example packs as written.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ImageFiles.h"
#include "Inspect.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "resources/VersionResource.h"

namespace {

// Reads the document named by ZELTO_BUILDER_DOC whole. A file that cannot be opened yields an
// empty string, and the ASSERT_NE on the marker below then fails.
std::string readme() {
    std::ifstream in(ZELTO_BUILDER_DOC);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReadmeExample, WindowsProductPacksAsWritten) {
    std::string doc = readme();
    size_t start = doc.find("# myapp.cfg: relative paths");
    ASSERT_NE(start, std::string::npos);
    // The configuration runs from its marker line up to the next code fence. Without a fence, find
    // gives npos and substr takes the rest of the text.
    std::string config = doc.substr(start, doc.find("```", start) - start);
    pack_test::TempDir dir;
    pack_test::writeBytes(dir.file("myapp.cfg"), config);
    pack_test::writeBytes(dir.file("myapp.ico"), test_images::icoFile({16, 32}, 0x2255AA));
    pack_test::writeBytes(dir.file("zelto.exe"), pack_test::simplePe());
    pack_test::ProcessResult result = pack_test::runPackProcess(
        {"--template", "zelto.exe", "--config", "myapp.cfg", "--out", "myapp.exe"}, dir.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    // A clean run must print nothing at all, not even a warning.
    EXPECT_EQ(result.standardError, "");

    pack::LauncherContents contents = pack::inspectLauncher(dir.file("myapp.exe"), 1252);
    EXPECT_EQ(contents.narrow.at(107), "1");
    EXPECT_EQ(contents.narrow.at(1000), "My App");
    EXPECT_EQ(contents.narrow.at(121), "A1lib\\myapp.jar");
    bool icon = false, version = false;
    // A resource of type 14 named 1 counts as the icon. Each resource of type 16 is decoded as a
    // version resource, and its first string pair must be the company name.
    for (const pack::Resource& resource : contents.resources) {
        icon = icon || (resource.type.id == 14 && resource.name.id == 1);
        if (resource.type.id != 16) continue;
        version = true;
        pack::VersionInfo info = pack::readVersionResource(resource.data);
        EXPECT_EQ(info.productVersion, "1.4.2.0");
        EXPECT_EQ(info.strings.front(), (std::pair<std::string, std::string>{"CompanyName", "Example Ltd"}));
    }
    EXPECT_TRUE(icon);
    EXPECT_TRUE(version);
}

}  // namespace
