// The content hash the builder stores for the launcher's extraction cache.
#include <gtest/gtest.h>

#include <sstream>

#include "BlockParser.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "output/TemplateEnd.h"
#include "payload/CacheEntryName.h"

namespace {

using pack_test::TempDir;

// The narrow key where the builder stores the payload hash, written only while payload.cache is
// on.
constexpr int32_t kPayloadHash = 20102;

struct Packed {
    int exitCode;
    std::string standardError;
    std::map<int32_t, std::string> narrow;
};

// Packs a.jar and b.jar with the given contents and extra settings onto an ELF template.
Packed pack(const std::string& a, const std::string& b, const std::vector<std::string>& settings,
            const std::string& secondName = "b.jar") {
    // A fresh TempDir for each call keeps packs from seeing each other's files.
    TempDir dir;
    pack_test::writeBytes(dir.file("launcher"), pack_test::simpleElf());
    pack_test::writeBytes(dir.file("a.jar"), a);
    pack_test::writeBytes(dir.file(secondName), b);
    std::vector<std::string> arguments = {"--template", "launcher", "--out",  "packed",
                                          "--file",     "a.jar",    "--file", secondName};
    // Each setting becomes its own --set pair, applied in order.
    for (const std::string& setting : settings) arguments.insert(arguments.end(), {"--set", setting});
    pack_test::ProcessResult result = pack_test::runPackProcess(arguments, dir.path().string());
    Packed packed{result.exitCode, result.standardError, {}};
    if (result.exitCode != 0) return packed;
    std::string image = pack_test::readBytes(dir.file("packed"));
    std::istringstream in(image);
    // The template's own content end is where the block starts.
    size_t blockAt = static_cast<size_t>(pack::templateContentEnd(in, static_cast<int64_t>(image.size())));
    packed.narrow = pack_test::parseBlock(image, blockAt).narrow;
    return packed;
}

std::string hashOf(const Packed& packed) {
    auto found = packed.narrow.find(kPayloadHash);
    // An empty string stands for no hash, so it never equals a real 64-digit hash.
    return found == packed.narrow.end() ? std::string() : found->second;
}

TEST(PayloadHash, StoredWithTheCacheOnlyAndFollowsEveryByteAndName) {
    Packed base = pack("first jar", "second jar", {"payload.cache=1"});
    ASSERT_EQ(base.exitCode, 0) << base.standardError;
    std::string hash = hashOf(base);
    ASSERT_EQ(hash.size(), 64u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;

    EXPECT_EQ(hashOf(pack("first jar", "second jar", {"payload.cache=1"})), hash) << "same payload, same hash";
    struct Case {
        const char* what;
        Packed packed;
    };
    Case changed[] = {
        {"one byte", pack("first jar", "second jaR", {"payload.cache=1"})},
        {"bytes moved between files", pack("first ja", "rsecond jar", {"payload.cache=1"})},
        {"a name", pack("first jar", "second jar", {"payload.cache=1"}, "c.jar")},
    };
    for (const Case& c : changed) {
        ASSERT_EQ(c.packed.exitCode, 0) << c.what << c.packed.standardError;
        EXPECT_NE(hashOf(c.packed), hash) << c.what;
        EXPECT_EQ(hashOf(c.packed).size(), 64u) << c.what;
    }
    for (const char* off : {"payload.cache=0", "payload.cache="}) {
        Packed packed = pack("first jar", "second jar", {off});
        ASSERT_EQ(packed.exitCode, 0) << packed.standardError;
        EXPECT_EQ(packed.narrow.count(kPayloadHash), 0u) << off;
    }
}

TEST(PayloadHash, RefusedWhenGivenByHandOrWhenAFileTakesTheMarkersName) {
    struct Case {
        std::vector<std::string> settings;
        std::string secondName;
        std::string message;
    };
    // payload.hash is refused whether the cache is on or not and whatever it holds. "yes" is not
    // an accepted payload.cache value.
    const Case cases[] = {
        {{"payload.cache=1", "payload.hash=" + std::string(64, 'a')},
         "b.jar",
         "payload.hash is computed by the builder"},
        {{"payload.hash=abc"}, "b.jar", "payload.hash is computed by the builder"},
        {{"payload.cache=yes"}, "b.jar", "payload.cache"},
    };
    for (const Case& c : cases) {
        Packed packed = pack("a", "b", c.settings, c.secondName);
        EXPECT_EQ(packed.exitCode, 1) << c.message;
        EXPECT_NE(packed.standardError.find(c.message), std::string::npos) << packed.standardError;
    }
}

// Lowers ASCII letters only, which is enough for the names in the rows.
std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The launcher takes any spelling of its marker's name for the marker (so it would never use such an entry): the
// builder refuses every one, first or last in the list, and only with the cache on.
TEST(PayloadHash, AFileNamedAsTheCachesMarkerInAnyCaseIsRefusedWithTheCache) {
    const struct {
        std::string name;
        bool first;
        bool refused;
    } cases[] = {
        {".zelto-complete", false, true}, {".Zelto-Complete", false, true},   {".ZELTO-COMPLETE", true, true},
        {".Zelto-Complete", true, true},  {".zelto-completed", false, false}, {"x.zelto-complete", false, false},
        {"zelto-complete", false, false},
    };
    for (const auto& c : cases) {
        // The launcher's own marker name, in the case the row gives.
        EXPECT_EQ(lowerCase(c.name) == cache_names::kCompleteMarker, c.refused) << c.name;
        TempDir dir;
        pack_test::writeBytes(dir.file("launcher"), pack_test::simpleElf());
        pack_test::writeBytes(dir.file("a.jar"), "a");
        pack_test::writeBytes(dir.file(c.name), "marker");
        std::vector<std::string> files = {"a.jar", c.name};
        // Rows marked first put the marker file at the front, so both list positions are checked.
        if (c.first) std::swap(files[0], files[1]);
        for (const char* cache : {"payload.cache=1", "payload.cache=0"}) {
            pack_test::ProcessResult result = pack_test::runPackProcess(
                {"--template", "launcher", "--out", "packed", "--file", files[0], "--file", files[1], "--set", cache},
                dir.path().string());
            // Only rows whose lowered name equals the marker are refused, and only with cache=1.
            // The near misses (an extra suffix, a prefix, no dot) pass.
            bool refused = c.refused && std::string(cache) == "payload.cache=1";
            EXPECT_EQ(result.exitCode, refused ? 1 : 0) << c.name << " " << cache << ": " << result.standardError;
            EXPECT_EQ(result.standardError.find("the extraction cache's own marker") != std::string::npos, refused)
                << c.name << " " << cache << ": " << result.standardError;
        }
    }
}

// The included files are not in the temp directory with the cache: a value that names it gets a note.
TEST(PayloadHash, ATempDirectoryVariableIsNotedWithTheCache) {
    // The note goes to standard error and the pack still succeeds.
    Packed noted = pack("a", "b", {"payload.cache=1", "vm.options=-javaagent:%ZELTO_TEMPDIR%/a.jar"});
    ASSERT_EQ(noted.exitCode, 0) << noted.standardError;
    EXPECT_NE(noted.standardError.find("note: --set vm.options: ZELTO_TEMPDIR names the per-start temp directory"),
              std::string::npos)
        << noted.standardError;
    // Without the cache the same value produces no note.
    Packed quiet = pack("a", "b", {"vm.options=-javaagent:%ZELTO_TEMPDIR%/a.jar"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.standardError;
    EXPECT_EQ(quiet.standardError.find("ZELTO_TEMPDIR"), std::string::npos) << quiet.standardError;
}

}  // namespace
