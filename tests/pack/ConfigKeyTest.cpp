/*
 * Checks that key numbers parse only as plain decimal int32 text. Also checks that parseConfigKey
 * maps numbers, named keys, "wide." numbers and "file" to their targets, and refuses anything
 * else.
 */
#include <gtest/gtest.h>

#include "input/ConfigKey.h"

namespace {

using pack::KeyTarget;

TEST(ConfigKey, KeyNumbersAreDecimalInt32) {
    // A sign is allowed only as a leading minus, and leading zeros are fine. One step past either
    // int32 limit, an empty text, blanks, a plus sign or hex give nullopt.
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

struct KeyCase {
    const char* text;
    KeyTarget target;
    int32_t number;
};

TEST(ConfigKey, RecognisesEveryKeyForm) {
    const KeyCase cases[] = {
        {"123", KeyTarget::Narrow, 123},
        {"-7", KeyTarget::Narrow, -7},
        {"splash.title", KeyTarget::Narrow, 101},
        {"splash.library", KeyTarget::Narrow, 10123},
        {"wide.101", KeyTarget::Wide, 101},
        {"wide.-2", KeyTarget::Wide, -2},
        {"file", KeyTarget::File, 0},
    };
    for (const KeyCase& c : cases) {
        std::optional<pack::ConfigKey> key = pack::parseConfigKey(c.text);
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(key->target, c.target) << c.text;
        // A File key carries no number to compare.
        if (c.target != KeyTarget::File) {
            EXPECT_EQ(key->number, c.number) << c.text;
        }
    }
}

TEST(ConfigKey, RefusesAnythingElse) {
    // Names are case-sensitive and "wide." takes only a number. Values outside int32 are refused
    // in both the plain and the wide form.
    for (const char* text : {"", "bogus", "File", "files", "wide.", "wide.x", "wide.splash.title", "wide.1.5",
                             "Splash.Title", "4294967296", "wide.2147483648"})
        EXPECT_EQ(pack::parseConfigKey(text).has_value(), false) << text;
}

}  // namespace
