/*
 * Checks how entries stored as narrow text read back as strings, integers and colours. It also
 * checks that absent keys read as empty or zero and that a later store under the same key replaces
 * the earlier one.
 */
#include <gtest/gtest.h>

#include "config/ConfigStore.h"

namespace {

struct ConversionCase {
    const char* text;
    int32_t asInt;
    uint32_t asColor;
};

class ConfigConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConfigConversions, IntAndColourReadTheTextAsTheRuntimeLibraryWould) {
    // Every case reuses key 500, and each store replaces the text the previous case left there.
    storeNarrowEntry(500, GetParam().text);
    EXPECT_EQ(getConfigInt(500), GetParam().asInt);
    EXPECT_EQ(getConfigColor(500), GetParam().asColor);
}

// Integers take leading digits after blanks and a sign, and clamp to the int32 range. A colour
// needs three comma-separated numbers, skips empty fields, keeps each number's low byte and puts
// the first in the lowest byte. For example, 10,20,30 gives 0x001E140A, 256 keeps 0, and -1 with
// 300 gives FF and 2C.
INSTANTIATE_TEST_SUITE_P(Table, ConfigConversions,
                         ::testing::Values(ConversionCase{"12abc", 12, 0}, ConversionCase{"true", 0, 0},
                                           ConversionCase{" -3", -3, 0}, ConversionCase{"255,128,0", 255, 0x000080FF},
                                           ConversionCase{"256,0,0", 256, 0x00000000},
                                           ConversionCase{"10,,20,30", 10, 0x001E140A}, ConversionCase{"1", 1, 0},
                                           ConversionCase{"0", 0, 0}, ConversionCase{"yes", 0, 0},
                                           ConversionCase{"\t+7x", 7, 0}, ConversionCase{"99999999999", 2147483647, 0},
                                           ConversionCase{"-99999999999", -2147483647 - 1, 0},
                                           // Malformed colours are black, never garbage.
                                           ConversionCase{"12,34", 12, 0}, ConversionCase{",,,", 0, 0},
                                           ConversionCase{"", 0, 0}, ConversionCase{"-1,300,x", -1, 0x00002CFF}));

TEST(ConfigStore, AbsentKeysReadAsEmptyAndZero) {
    EXPECT_EQ(getConfigString(123), "");
    EXPECT_EQ(getConfigInt(123), 0);
    EXPECT_EQ(getConfigColor(10114), 0u);
}

TEST(ConfigStore, LaterEntryUnderTheSameKeyWins) {
    storeNarrowEntry(7, "first");
    storeNarrowEntry(7, "second");
    EXPECT_EQ(getConfigString(7), "second");
}

TEST(ConfigStore, ValuesPassThroughByteForByte) {
    // The explicit length 10 keeps the embedded NUL and the 'z' after it. The key -5 shows that
    // negative keys are stored like any other.
    const std::string bytes("caf\xc3\xa9 \xe9\x80\x00z", 10);
    storeNarrowEntry(-5, bytes);
    EXPECT_EQ(getConfigString(-5), bytes);
}

}  // namespace
