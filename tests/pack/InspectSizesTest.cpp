// zelto-pack --inspect: the template's own size apart from the resources the builder added, where the block starts,
// and the included files read through for their SHA-256 only when asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ImageFiles.h"
#include "Inspect.h"
#include "PackError.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "input/CommandLine.h"

namespace {

using pack_test::TempDir;

// Expected digests for empty.dat, abc.txt and million.txt as packed below; big.bin's digest comes
// from sha256sum instead.
const char kEmptyDigest[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const char kAbcDigest[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const char kMillionADigest[] = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

struct SizesCase {
    const char* name;
    bool windows;    // the PE stand-in template, else the real Linux template
    bool resources;  // the builder added resources (a PE launcher always gets them from the builder)
    bool payload;    // --payload
};

// Runs the system sha256sum and keeps the first 64 characters of its output, the hex digest.
// Returns an empty string if the pipe cannot be opened, which no digest will match.
std::string sha256sum(const std::string& path) {
    std::string command = "sha256sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char digest[65] = {};
    size_t got = std::fread(digest, 1, 64, pipe);
    pclose(pipe);
    return std::string(digest, got);
}

// Packs the template with three included files; for a PE launcher "without resources" the packed block follows
// the bare template, as a launcher that another build of the builder wrote without any.
std::string packedLauncher(const TempDir& dir, const SizesCase& c, const std::string& templateBytes) {
    pack_test::writeBytes(dir.file("template"), templateBytes);
    pack_test::writeBytes(dir.file("empty.dat"), "");
    pack_test::writeBytes(dir.file("abc.txt"), "abc");
    pack_test::writeBytes(dir.file("million.txt"), std::string(1000000, 'a'));
    std::string big;
    // 5 << 19 is 2,621,440 bytes of varying values, each the top byte of i times a fixed
    // multiplier.
    for (uint32_t i = 0; big.size() < (5u << 19); ++i) big += static_cast<char>((i * 2654435761u) >> 24);
    pack_test::writeBytes(dir.file("big.bin"), big);  // past one read chunk
    pack_test::writeBytes(dir.file("s.bmp"), test_images::bmpFile(4, 2, [](int, int) { return 0u; }));
    std::vector<std::string> arguments = {
        "--template", "template",  "--out",  "out",     "--no-runtime", "--set",       "main.class=com.example.App",
        "--file",     "empty.dat", "--file", "abc.txt", "--file",       "million.txt", "--file",
        "big.bin"};
    // Without a splash bitmap the builder adds no resources to a Linux launcher; the PE case is
    // handled below.
    if (c.resources) arguments.insert(arguments.end(), {"--splash-bitmap", "s.bmp"});
    pack_test::ProcessResult packed = pack_test::runPackProcess(arguments, dir.path().string());
    EXPECT_EQ(packed.exitCode, 0) << packed.standardError;
    // The output is used as packed unless it is a PE that should lack resources. In that case the
    // bytes from the block onward go right after the unchanged template, so blockOffset equals the
    // template size.
    if (!c.windows || c.resources) return dir.file("out");
    pack::LauncherContents withResources = pack::inspectLauncher(dir.file("out"), 1252);
    std::string bytes = pack_test::readBytes(dir.file("out"));
    pack_test::writeBytes(dir.file("bare"), templateBytes + bytes.substr(withResources.blockOffset));
    return dir.file("bare");
}

class InspectSizes : public ::testing::TestWithParam<SizesCase> {};

// Packs, then inspects with or without payload reading, and checks sizes, files, text and JSON
// against one LauncherContents.
TEST_P(InspectSizes, TemplateResourcesBlockAndPayloadAreToldApart) {
    const SizesCase& c = GetParam();
    TempDir dir;
    std::string templateBytes = c.windows ? pack_test::simplePe() : pack_test::readBytes(ZELTO_LINUX_TEMPLATE);
    std::string launcher = packedLauncher(dir, c, templateBytes);
    std::string bytes = pack_test::readBytes(launcher);
    pack::LauncherContents contents = pack::inspectLauncher(launcher, 1252, c.payload);

    // In every case the template size is recovered exactly. Resources push the block past it;
    // without them the block starts right at its end.
    EXPECT_EQ(contents.templateSize, static_cast<int64_t>(templateBytes.size()));
    if (c.resources)
        EXPECT_GT(contents.blockOffset, contents.templateSize);
    else
        EXPECT_EQ(contents.blockOffset, contents.templateSize);
    // The four bytes at the offset are the block magic as parseBlock reads it, lowest byte first.
    EXPECT_EQ(bytes.substr(contents.blockOffset, 4), std::string("\xD5\x13\xE4\xE8", 4));
    EXPECT_EQ(contents.resources.empty(), !c.resources);

    // The four files keep their --file order and exact sizes.
    ASSERT_EQ(contents.files.size(), 4u);
    const std::pair<const char*, int64_t> expected[] = {
        {"empty.dat", 0}, {"abc.txt", 3}, {"million.txt", 1000000}, {"big.bin", 5 << 19}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(contents.files[i].name, expected[i].first);
        EXPECT_EQ(contents.files[i].size, expected[i].second);
    }
    // Digests are filled only when --payload was asked for; otherwise every one is empty.
    EXPECT_EQ(contents.payloadRead, c.payload);
    if (c.payload) {
        EXPECT_EQ(contents.files[0].sha256, kEmptyDigest);
        EXPECT_EQ(contents.files[1].sha256, kAbcDigest);
        EXPECT_EQ(contents.files[2].sha256, kMillionADigest);
        EXPECT_EQ(contents.files[3].sha256, sha256sum(dir.file("big.bin")));
    } else {
        for (const pack::IncludedFile& file : contents.files) EXPECT_EQ(file.sha256, "");
    }

    std::string text = pack::inspectText(contents);
    // The bytes between the template and the block, 0 when no resources were added.
    std::string added = std::to_string(contents.blockOffset - contents.templateSize);
    EXPECT_NE(text.find("template size: " + std::to_string(templateBytes.size()) +
                        "\nresources added by the builder: " + added +
                        " bytes\ndata block at: " + std::to_string(contents.blockOffset) + "\n"),
              std::string::npos)
        << text;
    // abc.txt's line carries its digest only with --payload, and is a bare size line only without.
    EXPECT_EQ(text.find("  abc.txt (3 bytes, sha256 " + std::string(kAbcDigest) + ")\n") != std::string::npos,
              c.payload)
        << text;
    EXPECT_EQ(text.find("  abc.txt (3 bytes)\n") != std::string::npos, !c.payload) << text;
    // Each key once: the defaults the builder filled in are not listed again.
    for (const auto& [key, value] : contents.narrow) {
        // Searching again from first + 1 catches a key listed twice, such as a default repeated.
        std::string line = "\n  " + std::to_string(key) + " ";
        size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << key;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << key << "\n" << text;
    }

    std::string json = pack::inspectJson(contents);
    // The JSON reports the same three sizes, with addedResourcesSize being the same difference as
    // in the text.
    EXPECT_NE(json.find("\"templateSize\": " + std::to_string(templateBytes.size()) + ", \"addedResourcesSize\": " +
                        added + ", \"blockOffset\": " + std::to_string(contents.blockOffset) + ","),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("{\"name\": \"abc.txt\", \"size\": 3, \"sha256\": \"" + std::string(kAbcDigest) + "\"}") !=
                  std::string::npos,
              c.payload)
        << json;
    // Without --payload no sha256 field is written at all, not even an empty one.
    EXPECT_EQ(json.find("\"sha256\"") == std::string::npos, !c.payload) << json;
}

// All eight combinations of system, resources and payload, each test named by its case name.
INSTANTIATE_TEST_SUITE_P(Templates, InspectSizes,
                         ::testing::Values(SizesCase{"LinuxWithResources", false, true, false},
                                           SizesCase{"LinuxWithResourcesAndPayload", false, true, true},
                                           SizesCase{"LinuxWithoutResources", false, false, false},
                                           SizesCase{"LinuxWithoutResourcesWithPayload", false, false, true},
                                           SizesCase{"WindowsWithResources", true, true, false},
                                           SizesCase{"WindowsWithResourcesAndPayload", true, true, true},
                                           SizesCase{"WindowsWithoutResources", true, false, false},
                                           SizesCase{"WindowsWithoutResourcesWithPayload", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes this process has read so far, as the kernel counts them ("rchar" of /proc/self/io).
int64_t bytesReadSoFar() {
    // The file holds "name: value" pairs; each value is read before its name is compared. Returns
    // -1 when no rchar line is found or the file cannot be read.
    std::ifstream io("/proc/self/io");
    for (std::string field; io >> field;) {
        int64_t value = 0;
        io >> value;
        if (field == "rchar:") return value;
    }
    return -1;
}

// Without --payload only the launcher's own part and the tables are read: a 40 MB payload costs no reads.
TEST(InspectPayload, OnlyThePayloadOptionReadsTheIncludedFiles) {
    TempDir dir;
    // 40 << 20 is 41,943,040 bytes, large enough that reading it would clearly show in rchar.
    constexpr int64_t kPayload = 40 << 20;
    pack_test::writeBytes(dir.file("a.bin"), std::string(kPayload, 'x'));
    pack_test::ProcessResult packed =
        pack_test::runPackProcess({"--template", ZELTO_LINUX_TEMPLATE, "--out", "out", "--no-runtime", "--set",
                                   "main.class=com.example.App", "--file", "a.bin"},
                                  dir.path().string());
    ASSERT_EQ(packed.exitCode, 0) << packed.standardError;
    // The template's size stands for the launcher's own part, the bytes inspect may read without
    // touching the payload.
    int64_t launcherPart = static_cast<int64_t>(std::filesystem::file_size(ZELTO_LINUX_TEMPLATE));
    // A failure here means rchar could not be read, and the read checks below would mean nothing.
    ASSERT_GE(bytesReadSoFar(), 0);
    for (bool payload : {false, true}) {
        // Reads are measured as a difference around each inspectLauncher call, so the packing's
        // reads do not count.
        int64_t before = bytesReadSoFar();
        pack::LauncherContents contents = pack::inspectLauncher(dir.file("out"), 1252, payload);
        int64_t read = bytesReadSoFar() - before;
        ASSERT_EQ(contents.files.size(), 1u);
        EXPECT_EQ(contents.files[0].size, kPayload);
        // With --payload all 40 MiB must be read; without it the reads stay under the template
        // size plus half the payload, 20 MiB of slack.
        if (payload)
            EXPECT_GE(read, kPayload);
        else
            EXPECT_LT(read, launcherPart + kPayload / 2)
                << "the payload was read";  // room for the reads of a sanitizer
    }
}

TEST(InspectPayload, IsAnInspectOption) {
    pack::PackOptions options = pack::parseCommandLine({"--inspect", "x", "--payload"});
    EXPECT_TRUE(options.payload);
    EXPECT_FALSE(pack::parseCommandLine({"--inspect", "x"}).payload);
    // Without --inspect, --payload is refused with a PackError carrying exactly the message
    // checked below.
    try {
        pack::parseCommandLine({"--template", "t", "--out", "o", "--payload"});
        ADD_FAILURE() << "--payload without --inspect was taken";
    } catch (const pack::PackError& error) {
        EXPECT_STREQ(error.what(), "--payload goes with --inspect");
    }
}

}  // namespace
