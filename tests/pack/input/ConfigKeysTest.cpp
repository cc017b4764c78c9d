/*
 * Tests the key table in `key_table::kRows` and the lookups built on it against expectations
 * written out by hand. Stored rows must match an exact name-to-number list. Former names must
 * still resolve, and columns such as form, platform and file reading are spot-checked.
 * `parseKeyNumber` and `parseConfigKey` are checked on accepted and refused text, covering how a
 * config key is sorted into narrow, wide, file, builder or resource targets.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "input/ConfigKeys.h"

namespace {

// The agreed names and numbers, written out independently of the key table so a slip in either shows.
const std::map<std::string, int32_t> kExpected = {
    {"splash.title", 101},
    {"redirect.stdout.enabled", 102},
    {"redirect.stdout", 103},
    {"redirect.stderr.enabled", 104},
    {"redirect.stderr", 105},
    {"redirect.append", 106},
    {"app.type", 107},
    {"splash.enabled", 108},
    {"classpath", 121},
    {"main.class", 122},
    {"vm.options", 123},
    {"app.arguments", 124},
    {"app.id", 20100},
    {"vm.jswitches", 125},
    {"java.version.min", 126},
    {"java.version.max", 127},
    {"jvm.search", 128},
    {"java.prerelease", 130},
    {"java.require.jdk", 131},
    {"splash.width", 141},
    {"splash.height", 142},
    {"splash.auto.off", 145},
    {"working.dir", 146},
    {"splash.topmost", 147},
    {"jvm.type", 152},
    {"vm.heap.percent", 20103},
    {"vm.heap.floor", 20104},
    {"vm.heap.ceiling", 20105},
    {"switches.quiet", 154},
    {"switches.console", 156},
    {"message.caption", 1000},
    {"message.1005", 1005},
    {"message.1006", 1006},
    {"message.1007", 1007},
    {"message.1008", 1008},
    {"message.1009", 1009},
    {"message.1010", 1010},
    {"message.1011", 1011},
    {"message.1015", 1015},
    {"message.1016", 1016},
    {"message.1019", 1019},
    {"message.1021", 1021},
    {"flavour", 2001},
    {"files.count", 2002},
    {"payload.cache", 20101},
    {"payload.hash", 20102},
    {"startup.cache", 20110},
    {"files.names", 2003},
    {"files.ordered", 20106},
    {"install.dir", 10003},
    {"native.library.path", 10004},
    {"single.instance", 10005},
    {"splash.status.x", 10109},
    {"splash.status.y", 10110},
    {"splash.status.text", 10111},
    {"splash.status.font", 10112},
    {"splash.status.size", 10113},
    {"splash.status.color", 10114},
    {"splash.status.weight", 10115},
    {"splash.version.x", 10116},
    {"splash.version.y", 10117},
    {"splash.version.text", 10118},
    {"splash.version.font", 10119},
    {"splash.version.size", 10120},
    {"splash.version.color", 10121},
    {"splash.version.weight", 10122},
    {"splash.library", 10123},
};

// The map comparison catches missing, extra or renumbered stored names. Repeats are checked
// separately because a `std::map` would silently merge them.
TEST(KeyNames, TableHoldsExactlyTheAgreedNamesAndNumbers) {
    std::map<std::string, int32_t> actual;
    std::set<int32_t> keys;
    for (const key_table::Row& row : key_table::kRows) {
        // Rows that are not `Stored`, such as `codepage` and `file`, carry number 0 and have no
        // entry in `kExpected`.
        if (row.kind != key_table::Kind::Stored) continue;
        EXPECT_TRUE(actual.emplace(row.name, row.number).second) << "name listed twice: " << row.name;
        EXPECT_TRUE(keys.insert(row.number).second) << "key listed twice: " << row.number;
    }
    EXPECT_EQ(actual, kExpected);
}

// A name, former or current, names one row only, and every row says what it means.
TEST(KeyNames, EveryNameIsUniqueAndEveryRowDescribed) {
    // Current and former names share one set, so a former name may not equal any other row's name.
    std::set<std::string> names;
    for (const key_table::Row& row : key_table::kRows) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        if (row.former) {
            EXPECT_TRUE(names.insert(row.former).second) << row.former;
        }
        EXPECT_NE(std::string(row.meaning), "") << row.name;
        // A nonzero number is allowed exactly when the row is `Stored`.
        EXPECT_EQ(row.number != 0, row.kind == key_table::Kind::Stored) << row.name;
    }
}

// Old names that must still resolve to 102 through 106, the same numbers as the `redirect.*`
// names.
const std::map<std::string, int32_t> kFormer = {{"main.path1.enabled", 102},
                                                {"main.path1", 103},
                                                {"main.path2.enabled", 104},
                                                {"main.path2", 105},
                                                {"main.flag", 106}};

TEST(KeyNames, LookupFindsEveryNameAndNothingElse) {
    for (const auto& [name, key] : kExpected) EXPECT_EQ(pack::keyForName(name), key) << name;
    for (const auto& [name, key] : kFormer) EXPECT_EQ(pack::keyForName(name), key) << name;
    // Matching is exact: case, a trailing space, a bare number, a non-stored name such as `file`,
    // and the `wide.` form all give nothing. Numbers and `wide.` keys are left to
    // `parseConfigKey`.
    for (const char* other : {"", "splash", "Splash.Title", "splash.title ", "101", "file", "wide.101"})
        EXPECT_EQ(pack::keyForName(other), std::nullopt) << other;
}

// One hand-written expectation for a row's value form, platform, and whether its value names a
// file to read.
struct RowCase {
    const char* name;
    key_table::Form form;
    key_table::Platform platform;
    bool readsFile;
};

// A few rows' columns, written out independently of the table.
TEST(KeyNames, RowsCarryTheirValueFormPlatformAndFileColumns) {
    using key_table::Form;
    using key_table::Platform;
    // A former name such as `main.path1.enabled` carries the same columns as its current name.
    const RowCase cases[] = {
        {"redirect.stdout.enabled", Form::Switch, Platform::Any, false},
        {"main.path1.enabled", Form::Switch, Platform::Any, false},
        {"redirect.stdout", Form::Text, Platform::Any, false},
        {"splash.width", Form::Number, Platform::Any, false},
        {"splash.status.color", Form::Colour, Platform::Any, false},
        {"java.version.max", Form::Version, Platform::Any, false},
        {"payload.cache", Form::Switch, Platform::Any, false},
        {"files.count", Form::Count, Platform::Any, false},
        {"codepage", Form::CodePage, Platform::Windows, false},
        {"version.product", Form::FileVersion, Platform::Windows, false},
        {"manifest.execution.level", Form::ExecutionLevel, Platform::Windows, false},
        {"app.icon", Form::Text, Platform::Windows, true},
        {"manifest.file", Form::Text, Platform::Windows, true},
        {"splash.image", Form::Text, Platform::Any, true},
        {"file", Form::Text, Platform::Any, true},
    };
    for (const RowCase& c : cases) {
        const key_table::Row* row = pack::rowForName(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->form, c.form) << c.name;
        EXPECT_EQ(row->platform, c.platform) << c.name;
        EXPECT_EQ(row->readsFile, c.readsFile) << c.name;
    }
    // A former name and its number resolve to the same row object, not a copy. Numbers with no
    // row, 0 included, give `nullptr`.
    EXPECT_EQ(pack::rowForNumber(102), pack::rowForName("main.path1.enabled"));
    EXPECT_EQ(pack::rowForNumber(0), nullptr);
    EXPECT_EQ(pack::rowForNumber(99999), nullptr);
}

using pack::KeyTarget;

TEST(ConfigKey, KeyNumbersAreDecimalInt32) {
    // Accepts only decimal digits with an optional leading minus, and leading zeros are allowed
    // (`007` gives 7). Plus signs, spaces, hex and a bare `-` are refused. Anything outside
    // `INT32_MIN` to `INT32_MAX`, even by one, is refused rather than wrapped.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0},
        {"123", 123},
        {"007", 7},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {"12a", std::nullopt},
        {" 1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(pack::parseKeyNumber(text), expected) << text;
}

// One accepted key text with the target it must be sorted into and the number it must carry.
struct KeyCase {
    const char* text;
    KeyTarget target;
    int32_t number;
};

TEST(ConfigKey, RecognisesEveryKeyForm) {
    // A bare number is narrow with that number. A stored name, including the former name
    // `main.flag`, is narrow with its table number. `wide.` followed by a number is wide, `file`
    // is a file entry, `codepage` is a builder setting that keeps its name, and the three splash
    // resource names map to their constants.
    const KeyCase cases[] = {
        {"123", KeyTarget::Narrow, 123},
        {"-7", KeyTarget::Narrow, -7},
        {"splash.title", KeyTarget::Narrow, 101},
        {"splash.library", KeyTarget::Narrow, 10123},
        {"wide.101", KeyTarget::Wide, 101},
        {"wide.-2", KeyTarget::Wide, -2},
        {"file", KeyTarget::File, 0},
        {"main.flag", KeyTarget::Narrow, 106},
        {"codepage", KeyTarget::Builder, 0},
        {"splash.bitmap", KeyTarget::Resource, pack::kSplashBitmap},
        {"splash.icon", KeyTarget::Resource, pack::kSplashIcon},
        {"splash.image", KeyTarget::Resource, pack::kSplashImage},
    };
    for (const KeyCase& c : cases) {
        std::optional<pack::ConfigKey> key = pack::parseConfigKey(c.text);
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(key->target, c.target) << c.text;
        // Numbers are compared only for targets that carry one, not for `File` or `Builder`.
        if (c.target != KeyTarget::File && c.target != KeyTarget::Builder) {
            EXPECT_EQ(key->number, c.number) << c.text;
        }
        if (c.target == KeyTarget::Builder) {
            EXPECT_EQ(key->name, c.text);
        }
    }
}

TEST(ConfigKey, RefusesAnythingElse) {
    // A `wide.` key must be followed by a whole int32 number, never a name, a fraction or nothing.
    // `4294967296` is refused rather than wrapped to 0. Names are case-sensitive, and `files` is
    // not `file`.
    for (const char* text : {"", "bogus", "File", "files", "wide.", "wide.x", "wide.splash.title", "wide.1.5",
                             "Splash.Title", "4294967296", "wide.2147483648"})
        EXPECT_EQ(pack::parseConfigKey(text).has_value(), false) << text;
}

}  // namespace
