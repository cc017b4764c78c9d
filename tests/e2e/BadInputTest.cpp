// Damaged and oversized launcher data blocks on both platforms: a real block
// cut at every field boundary, lengths and sizes patched to impossible values,
// odd wide lengths, and counts and lengths far larger than the file holds, so
// that no reader trusts a size it has not checked against the file. Each start
// ends with its own error text and exit code, never a crash, and leaves no
// stray files.
#include <gtest/gtest.h>

#include <climits>
#include <regex>

#include "BadInput.h"
#include "BlockParser.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using pack_test::BlockField;
using pack_test::FieldKind;

// A launcher with both tables and one payload record; its text fields are
// never empty, so that every field boundary is a distinct cut.
const char kBlockConfig[] =
    "main.class = com.example.Main\n"
    "wide.77 = Z\xC3\xA9lto\n"
    "wide.1000 = abc\n";

std::string payloadBytes() {
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    return bytes;
}

std::string littleEndian(int64_t value, int width) {
    std::string bytes(width, '\0');
    for (int i = 0; i < width; ++i) bytes[i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// Packs the block launcher with two payload records (so that a cut in the
// second must also remove the first file); its fields as the independent
// parser reads them.
std::vector<BlockField> packBlockLauncher(Scene& scene) {
    writeFile(scene.ws.dir() / "data.bin", payloadBytes());
    writeFile(scene.ws.dir() / "more.bin", "more");
    if (!scene.pack(kBlockConfig, {(scene.ws.dir() / "data.bin").string(), (scene.ws.dir() / "more.bin").string()}))
        return {};
    return pack_test::blockFields(readFile(scene.launcher), blockStart(scene.launcher, scene.ws.templatePath()));
}

// The first field of a kind, or the last one.
const BlockField* fieldOf(const std::vector<BlockField>& fields, FieldKind kind, bool last) {
    const BlockField* found = nullptr;
    for (const BlockField& field : fields)
        if (field.kind == kind && (last || !found)) found = &field;
    return found;
}

struct Failure {
    std::string message;
    bool errorLine;  // "error %d" on standard output first
};

// What a start reports when the file ends inside `field`.
Failure failureInside(const BlockField& field) {
    switch (field.kind) {
        case FieldKind::NarrowText:
            return {"Internal Error: readString", false};
        case FieldKind::WideText:
            return {"Internal Error: readWString", false};
        case FieldKind::PayloadSize:
            return {"Internal Error: readLong", true};
        case FieldKind::PayloadBytes:
            return {"Cannot prepare: 16", false};
        default:
            return {"Internal Error: readInt", true};
    }
}

void expectFailure(const ProcessResult& r, const Failure& failure, const std::string& nl) {
    expectNoCrash(r);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, failure.message + nl);
    if (failure.errorLine)
        EXPECT_TRUE(std::regex_match(r.out, std::regex("error [0-9]+\r?\n"))) << r.out;
    else
        EXPECT_EQ(r.out, "");
}

class BadInputBlock : public ::testing::TestWithParam<Platform> {};

// Cut at the start of every field and inside every field wider than a byte:
// the reader of the field that is cut short names the failure.
TEST_P(BadInputBlock, CutAtEveryFieldBoundaryEndsWithTheReadersText) {
    Scene scene(GetParam());
    if (!scene.ready()) GTEST_SKIP() << "not built";
    std::vector<BlockField> fields = packBlockLauncher(scene);
    ASSERT_GT(fields.size(), 20u);
    std::string image = readFile(scene.launcher);
    for (const BlockField& field : fields) {
        for (size_t cut : {field.offset, field.offset + field.size / 2}) {
            if (field.size == 0 || (cut != field.offset && field.size < 2)) continue;
            SCOPED_TRACE(field.name + " cut at " + std::to_string(cut));
            writeFile(scene.launcher, image.substr(0, cut));
            scene.remember();
            expectFailure(scene.start({"-q_tvk_internal"}), failureInside(field), scene.nl());
            EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
        }
    }
    writeFile(scene.launcher, image);  // uncut, the same launcher starts
    ProcessResult whole = scene.start({});
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
}

// Lengths patch the first narrow entry; sizes the last payload record, so that
// the first file is already extracted when the second fails.
struct Patch {
    const char* name;
    FieldKind target;     // the field of this kind that gets `value`
    int64_t value;        // kOnePastTheEnd: one byte more than the file still holds
    const char* message;  // empty: the start succeeds
};

constexpr int64_t kOnePastTheEnd = INT64_MIN + 1;

class BadInputPatchedBlock : public ::testing::TestWithParam<std::tuple<Platform, Patch>> {};

TEST_P(BadInputPatchedBlock, ImpossibleLengthsFailAndNegativeSizesExtractNothing) {
    auto [platform, patch] = GetParam();
    Scene scene(platform);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    std::vector<BlockField> fields = packBlockLauncher(scene);
    const BlockField* field = fieldOf(fields, patch.target, patch.target == FieldKind::PayloadSize);
    ASSERT_NE(field, nullptr);
    std::string image = readFile(scene.launcher);
    size_t end = field->offset + field->size;
    int64_t value = patch.value == kOnePastTheEnd ? static_cast<int64_t>(image.size() - end) + 1 : patch.value;
    image.replace(field->offset, field->size, littleEndian(value, static_cast<int>(field->size)));
    writeFile(scene.launcher, image);
    scene.remember();
    ProcessResult r = scene.start({"-q_tvk_internal"});
    if (*patch.message) {
        expectFailure(r, {patch.message, false}, scene.nl());
        EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
        return;
    }
    // A negative size creates no file and consumes only the size field.
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> added = scene.newFiles();
    ASSERT_EQ(added.size(), 2u) << ::testing::PrintToString(added);
    EXPECT_TRUE(std::regex_match(added[0], std::regex("kept/zto.*\\.tmp_dir[0-9]+"))) << added[0];
    EXPECT_EQ(added[1], added[0] + "/data.bin");
    EXPECT_EQ(scene.record.property("zelto.unextractedPosition"), std::to_string(end));
}

const Patch kPatches[] = {
    {"NarrowLengthMinusOne", FieldKind::Length, -1, "Internal Error: readString"},
    {"NarrowLengthMinimum", FieldKind::Length, INT32_MIN, "Internal Error: readString"},
    {"NarrowLengthMaximum", FieldKind::Length, INT32_MAX, "Internal Error: readString"},
    {"NarrowLengthOnePastTheEnd", FieldKind::Length, kOnePastTheEnd, "Internal Error: readString"},
    {"PayloadSizeMaximum", FieldKind::PayloadSize, INT64_MAX, "Cannot prepare: 16"},
    {"PayloadSizeOnePastTheEnd", FieldKind::PayloadSize, kOnePastTheEnd, "Cannot prepare: 16"},
    {"PayloadSizeMinusOne", FieldKind::PayloadSize, -1, ""},
    {"PayloadSizeMinimum", FieldKind::PayloadSize, INT64_MIN, ""},
};

INSTANTIATE_TEST_SUITE_P(Linux, BadInputPatchedBlock,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kPatches)),
                         caseName<Patch>);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputPatchedBlock,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kPatches)),
                         caseName<Patch>);

// The wide lengths come after the narrow table, whose first length field the
// patches above take: these name the wide entry "wide.1000" by hand.
struct WidePatch {
    const char* name;
    int32_t length;  // 0: one more byte than the file still holds
    const char* message;
};

class BadInputWideLength : public ::testing::TestWithParam<std::tuple<Platform, WidePatch>> {};

TEST_P(BadInputWideLength, FailsWithReadWString) {
    auto [platform, patch] = GetParam();
    Scene scene(platform);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    std::vector<BlockField> fields = packBlockLauncher(scene);
    auto length =
        std::find_if(fields.begin(), fields.end(), [](const BlockField& f) { return f.name == "wide 1000 length"; });
    ASSERT_NE(length, fields.end());
    std::string image = readFile(scene.launcher);
    int64_t value = patch.length ? patch.length : static_cast<int64_t>(image.size() - length->offset - 4) + 1;
    image.replace(length->offset, 4, littleEndian(value, 4));
    writeFile(scene.launcher, image);
    scene.remember();
    expectFailure(scene.start({"-q_tvk_internal"}), {patch.message, false}, scene.nl());
    EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
}

const WidePatch kWidePatches[] = {
    {"MinusOne", -1, "Internal Error: readWString"},
    {"Minimum", INT32_MIN, "Internal Error: readWString"},
    {"Maximum", INT32_MAX, "Internal Error: readWString"},
    {"OnePastTheEnd", 0, "Internal Error: readWString"},
};

INSTANTIATE_TEST_SUITE_P(Linux, BadInputWideLength,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kWidePatches)),
                         caseName<WidePatch>);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputWideLength,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kWidePatches)),
                         caseName<WidePatch>);

// An odd wide length has no meaning of its own: the entry still takes exactly
// that many bytes, so the payload behind it stays where it was written.
class BadInputOddWideLength : public ::testing::TestWithParam<std::tuple<Platform, int32_t>> {};

TEST_P(BadInputOddWideLength, KeepsThePayloadAligned) {
    auto [platform, odd] = GetParam();
    Scene scene(platform);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    std::vector<BlockField> fields = packBlockLauncher(scene);
    auto text =
        std::find_if(fields.begin(), fields.end(), [](const BlockField& f) { return f.name == "wide 1000 text"; });
    ASSERT_NE(text, fields.end());
    std::string image = readFile(scene.launcher);
    size_t lengthAt = text->offset - 4;
    image = image.substr(0, lengthAt) + littleEndian(odd, 4) + image.substr(text->offset, odd) +
            image.substr(text->offset + text->size);
    writeFile(scene.launcher, image);
    scene.remember();
    ProcessResult r = scene.start({});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> added = scene.newFiles();
    ASSERT_EQ(added.size(), 3u) << ::testing::PrintToString(added);
    EXPECT_EQ(readFile(scene.ws.dir() / added[0] / "data.bin"), payloadBytes());
    EXPECT_EQ(readFile(scene.ws.dir() / added[0] / "more.bin"), "more");
    EXPECT_EQ(scene.record.property("zelto.unextractedPosition"), std::to_string(image.size()));
}

INSTANTIATE_TEST_SUITE_P(Linux, BadInputOddWideLength,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::Values(1, 5)));
INSTANTIATE_TEST_SUITE_P(Windows, BadInputOddWideLength,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::Values(1, 5)));

// Counts that promise more entries than the block holds, at the limits of
// their type, written by hand.
struct CountCase {
    const char* name;
    std::string block;
    int exitCode;
    Failure failure;
};

class BadInputCount : public ::testing::TestWithParam<std::tuple<Platform, CountCase>> {};

TEST_P(BadInputCount, EndsWithItsTextAndLeavesNothing) {
    auto [platform, count] = GetParam();
    Scene scene(platform);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    std::string launcher = scene.ws.stamp("app", count.block);
    scene.remember();
    ProcessResult r = scene.ws.run(launcher, {"-q_tvk_internal"});
    if (count.exitCode == 1) {
        expectFailure(r, count.failure, scene.nl());
    } else {
        expectNoCrash(r);
        EXPECT_EQ(r.exitCode, count.exitCode);
        EXPECT_EQ(r.err, count.failure.message + scene.nl());
    }
    EXPECT_EQ(scene.newFiles(), std::vector<std::string>{});
}

const std::string kWideEntry = int32(9) + int32(2) + "ab";

const CountCase kCounts[] = {
    {"NarrowCountMaximum", blockMagic() + int32(INT32_MAX) + narrowEntry(1, "x"), 1, {"Internal Error: readInt", true}},
    {"WideCountPastTheEnd", blockMagic() + int32(0) + int32(3) + kWideEntry, 1, {"Internal Error: readInt", true}},
    {"WideCountMaximum", blockMagic() + int32(0) + int32(INT32_MAX) + kWideEntry, 1, {"Internal Error: readInt", true}},
    {"WideOddLengthPastTheEnd",
     blockMagic() + int32(0) + int32(1) + int32(9) + int32(3) + "ab",
     1,
     {"Internal Error: readWString", false}},
    // Both tables empty: the start goes on and finds no runtime (an empty message).
    {"BothCountsMinimum", blockMagic() + int32(INT32_MIN) + int32(INT32_MIN), 83, {"", false}},
};

INSTANTIATE_TEST_SUITE_P(Linux, BadInputCount,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kCounts)),
                         caseName<CountCase>);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputCount,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kCounts)),
                         caseName<CountCase>);

std::string platformParamName(const ::testing::TestParamInfo<Platform>& info) { return platformName(info.param); }

INSTANTIATE_TEST_SUITE_P(Linux, BadInputBlock, ::testing::Values(Platform::Linux), platformParamName);
INSTANTIATE_TEST_SUITE_P(Windows, BadInputBlock, ::testing::Values(Platform::Windows), platformParamName);

}  // namespace
}  // namespace e2e
