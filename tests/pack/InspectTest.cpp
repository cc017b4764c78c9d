// zelto-pack --inspect reads back everything the builder writes, on PE and ELF launchers.
#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "Inspect.h"
#include "PackError.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "resources/VersionResource.h"

namespace {

using pack_test::TempDir;

// Shared by every inspection test: two narrow texts with non-ASCII UTF-8, a wide text, a file
// version, a company name and two included files, the second under a subdirectory, so its stored
// name shows whether the directory was kept.
const char kConfig[] =
    "main.class = com.example.App\n"
    "message.caption = Z\xC3\xA9lto \xE2\x82\xAC\n"
    "wide.101 = wide \xE2\x9C\x93\n"
    "version.file = 1.2.3.4\n"
    "version.company = ACME \xE2\x84\xA2\n"
    "file = a.jar\n"
    "file = lib/b.dat\n";

// Writes the launcher, the config, both included files and a 4x2 BMP into `dir`, then runs the
// packer there with relative paths; every call therefore produces out.exe with a splash bitmap,
// and `extra` comes after the fixed arguments.
pack_test::ProcessResult packInto(const TempDir& dir, const std::string& launcher, std::vector<std::string> extra) {
    pack_test::writeBytes(dir.file("launcher"), launcher);
    pack_test::writeBytes(dir.file("app.conf"), kConfig);
    pack_test::writeBytes(dir.file("a.jar"), "jar");
    pack_test::writeBytes(dir.file("lib/b.dat"), std::string(1000, 'b'));
    pack_test::writeBytes(dir.file("s.bmp"), test_images::bmpFile(4, 2, [](int, int) { return 0u; }));
    std::vector<std::string> arguments = {"--template", "launcher", "--config",        "app.conf",
                                          "--out",      "out.exe",  "--splash-bitmap", "s.bmp"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return pack_test::runPackProcess(arguments, dir.path().string());
}

// Returns the first resource whose type id and numeric name both match, or nullptr; a resource
// named by text is skipped even when its id field equals `id`, so callers can use the result as a
// presence test.
const pack::Resource* find(const pack::LauncherContents& contents, uint32_t type, uint32_t id) {
    for (const pack::Resource& resource : contents.resources)
        if (resource.type.id == type && resource.name.id == id && !resource.name.isText()) return &resource;
    return nullptr;
}

TEST(Inspect, ReadsBackWhatTheBuilderWroteIntoAWindowsLauncher) {
    TempDir dir;
    pack_test::writeBytes(dir.file("app.ico"), test_images::icoFile({16, 32}, 0x123456));
    ASSERT_EQ(packInto(dir, pack_test::simplePe(), {"--icon", "app.ico"}).exitCode, 0);
    pack::LauncherContents contents = pack::inspectLauncher(dir.file("out.exe"), 1252);
    EXPECT_TRUE(contents.pe);
    EXPECT_EQ(contents.narrow.at(1000), "Z\xC3\xA9lto \xE2\x82\xAC");  // stored as code page 1252, shown as written
    EXPECT_EQ(contents.narrow.at(122), "com.example.App");
    EXPECT_EQ(contents.narrow.at(141), "4");
    EXPECT_EQ(contents.wide.at(101), "wide \xE2\x9C\x93");
    // The files keep the config's order, the second one is stored as b.dat without its lib/
    // directory, and the sizes are the byte counts packInto wrote, 3 and 1000.
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(contents.files[0].name, "a.jar");
    EXPECT_EQ(contents.files[0].size, 3);
    EXPECT_EQ(contents.files[1].name, "b.dat");
    EXPECT_EQ(contents.files[1].size, 1000);
    EXPECT_TRUE(find(contents, 14, 1));     // the application icon
    EXPECT_TRUE(find(contents, 2, 10000));  // the splash bitmap
    // Type 24 is the Windows manifest resource; the ASSERT comes first so the next line never
    // dereferences a null result.
    ASSERT_TRUE(find(contents, 24, 1));
    EXPECT_NE(find(contents, 24, 1)->data.find("PerMonitorV2"), std::string::npos);
    ASSERT_TRUE(find(contents, 16, 1));
    // Type 16 is the Windows version resource; readVersionResource decodes its data back into the
    // two versions and the string pairs.
    pack::VersionInfo version = pack::readVersionResource(find(contents, 16, 1)->data);
    EXPECT_EQ(version.fileVersion, "1.2.3.4");
    // Only version.file is set in the config, yet the product version reads the same.
    EXPECT_EQ(version.productVersion, "1.2.3.4");
    // Compared in exactly this order; OriginalFilename comes from the --out name, which the config
    // never mentions.
    EXPECT_EQ(version.strings, (std::vector<std::pair<std::string, std::string>>{{"CompanyName", "ACME \xE2\x84\xA2"},
                                                                                 {"FileVersion", "1.2.3.4"},
                                                                                 {"OriginalFilename", "out.exe"},
                                                                                 {"ProductVersion", "1.2.3.4"}}));

    // The text form is checked by substrings: texts and files are indented by two blanks, version
    // strings by four, and a text line shows its number before its key name.
    std::string text = pack::inspectText(contents);
    EXPECT_NE(text.find("kind: PE console\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  1000 message.caption = Z\xC3\xA9lto \xE2\x82\xAC\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  a.jar (3 bytes)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    CompanyName = ACME \xE2\x84\xA2\n"), std::string::npos) << text;
}

TEST(Inspect, ReadsBackALinuxLauncherAndItsSplashResources) {
    TempDir dir;
    // The --set empties the config's version.file; after that the launcher carries exactly one
    // resource, of type 2, the splash bitmap packInto always adds.
    ASSERT_EQ(packInto(dir, pack_test::readBytes(ZELTO_LINUX_TEMPLATE), {"--set", "version.file="}).exitCode, 0);
    pack::LauncherContents contents = pack::inspectLauncher(dir.file("out.exe"), 1252);
    EXPECT_FALSE(contents.pe);
    // Although 1252 is passed to inspectLauncher, an ELF launcher reports code page 0, and its
    // narrow texts come back as the UTF-8 that was written.
    EXPECT_EQ(contents.codePage, 0);
    EXPECT_EQ(contents.narrow.at(1000), "Z\xC3\xA9lto \xE2\x82\xAC");  // UTF-8 as written
    ASSERT_EQ(contents.resources.size(), 1u);
    EXPECT_EQ(contents.resources[0].type.id, 2u);
    EXPECT_EQ(contents.files.size(), 2u);
}

TEST(Inspect, JsonIsOneDocumentWithEscapedTexts) {
    TempDir dir;
    // The vm.options value holds double quotes, a backslash and a trailing tab; the expected JSON
    // below has the quotes and backslash escaped and no tab.
    ASSERT_EQ(packInto(dir, pack_test::simplePe(), {"--set", "vm.options=-Dq=\"x\\y\"\t"}).exitCode, 0);
    pack_test::ProcessResult result =
        pack_test::runPackProcess({"--inspect", "out.exe", "--json"}, dir.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    pack::LauncherContents contents = pack::inspectLauncher(dir.file("out.exe"), 1252);
    std::string json = pack::inspectJson(contents);
    // rfind at position 0 is a prefix test: the document must open with the kind and the
    // subsystem.
    EXPECT_EQ(json.rfind("{\"kind\": \"PE\", \"subsystem\": \"console\", \"templateSize\": ", 0), 0u) << json;
    EXPECT_NE(json.find("{\"key\": 123, \"name\": \"vm.options\", \"value\": \"-Dq=\\\"x\\\\y\\\"\"}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"name\": \"a.jar\", \"size\": 3}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"fileVersion\": \"1.2.3.4\""), std::string::npos) << json;
    // Together with the opening prefix, these last two characters check that the output closes its
    // one object and ends in a single newline.
    EXPECT_EQ(json.back(), '\n');
    EXPECT_EQ(json[json.size() - 2], '}');
}

TEST(Inspect, FileWithoutBlockOrWithDamagedBlockIsOneClearError) {
    TempDir dir;
    pack_test::writeBytes(dir.file("plain.exe"), pack_test::simplePe());
    // With no extra arguments this is a normal packing; cut.exe drops its last 10 bytes, so an
    // included file now runs past the end.
    ASSERT_EQ(packInto(dir, pack_test::simplePe(), {}).exitCode, 0);
    std::string packed = pack_test::readBytes(dir.file("out.exe"));
    pack_test::writeBytes(dir.file("cut.exe"), packed.substr(0, packed.size() - 10));
    pack_test::writeBytes(dir.file("text.txt"), "just text");
    // Headers that claim a gigabyte of content in a file of 1 KiB.
    pack_test::writeBytes(dir.file("past.exe"), pack_test::peTemplate({{512, 1u << 30}}, 1024));
    // Each case expects exit code 1 and a standard error that starts with the message; where the
    // message ends in a newline it must be the whole output. past.exe, whose headers claim more
    // than the file holds, is reported as carrying no block.
    const std::pair<const char*, const char*> cases[] = {
        {"plain.exe", "zelto-pack: 'plain.exe': the file carries no launcher data block\n"},
        {"cut.exe", "zelto-pack: 'cut.exe': the launcher's block is damaged: an included file runs past the end\n"},
        {"text.txt", "zelto-pack: 'text.txt': cannot read the template's headers"},
        {"past.exe", "zelto-pack: 'past.exe': the file carries no launcher data block\n"},
        {"absent.exe", "zelto-pack: 'absent.exe': cannot open launcher 'absent.exe'"},
    };
    // Each --inspect run works in dir, so the names are relative to it; absent.exe is never
    // created.
    for (const auto& [file, message] : cases) {
        pack_test::ProcessResult result = pack_test::runPackProcess({"--inspect", file}, dir.path().string());
        EXPECT_EQ(result.exitCode, 1) << file;
        EXPECT_EQ(result.standardError.rfind(message, 0), 0u) << result.standardError;
    }
}

}  // namespace
