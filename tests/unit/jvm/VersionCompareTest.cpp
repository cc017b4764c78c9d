/*
 * Table tests for the version helpers. isVersionAccepted checks a version against optional minimum
 * and maximum bounds and a pre-release rule, isVersionFamilyInRange checks a version name taken
 * from a key against the bounds, and compareVersions orders two versions. Old-style forms such as
 * "1.6" are compared byte by byte as prefixes, while forms such as "9" or "17.0.15" are compared
 * by their numbers. Entry 130 is written into the config store only for rows that name it, and one
 * test captures the log.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "LogCapture.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "jvm/VersionCompare.h"

namespace {

struct AcceptCase {
    const char* version;
    const char* minVersion;
    const char* maxVersion;
    bool allowPreRelease;
    const char* key130;  // nullptr: absent
    bool accepted;
};

class VersionAccepted : public ::testing::TestWithParam<AcceptCase> {
protected:
};

// Pre-release rows: the suffixes "-ea", "-rc1", "-beta2" and "-release" are rejected, but "-EA" is
// not. Either allowPreRelease or entry 130 set to "1" lets "-ea" through, while "0" does not, and
// a pre-release must still meet the bounds, as "1.7.0-ea" against [1.5, 1.6] shows.
TEST_P(VersionAccepted, ComparesBoundsAsPrefixes) {
    const AcceptCase& c = GetParam();
    // Rows with nullptr store nothing, so the default pre-release rule applies.
    if (c.key130) storeNarrowEntry(130, c.key130);
    EXPECT_EQ(isVersionAccepted(c.version, c.minVersion, c.maxVersion, c.allowPreRelease), c.accepted)
        << c.version << " in [" << c.minVersion << ", " << c.maxVersion << "]";
}

// "1.10.0" fails minimum "1.9" and passes maximum "1.9" because '1' sorts below '9' byte by byte.
// "1.6.0_9" and "1.6.0_2" pass minimum "1.6.0_10" because '9' and '2' are above '1', while
// "1.6.0_1" and "1.6" stop short of it. The high-byte version passes "1.6".
INSTANTIATE_TEST_SUITE_P(Table, VersionAccepted,
                         ::testing::Values(AcceptCase{"1.5.0_22", "1.5", "1.6", false, nullptr, true},
                                           AcceptCase{"1.6.0_45", "1.5", "1.6", false, nullptr, true},
                                           AcceptCase{"1.4.2_19", "1.5", "1.6", false, nullptr, false},
                                           AcceptCase{"1.7.0", "1.5", "1.6", false, nullptr, false},
                                           AcceptCase{"1.6.0_20", "", "", false, nullptr, true},
                                           AcceptCase{"", "", "", false, nullptr, true},
                                           AcceptCase{"1.10.0", "1.9", "", false, nullptr, false},
                                           AcceptCase{"1.10.0", "", "1.9", false, nullptr, true},
                                           AcceptCase{"1.6.0_9", "1.6.0_10", "", false, nullptr, true},
                                           AcceptCase{"1.6.0_2", "1.6.0_10", "", false, nullptr, true},
                                           AcceptCase{"1.6.0_1", "1.6.0_10", "", false, nullptr, false},
                                           AcceptCase{"1.6", "1.6.0_10", "", false, nullptr, false},
                                           AcceptCase{"17.0.15", "1.8", "", false, nullptr, true},
                                           AcceptCase{"1.7.0_80", "1.8", "", false, nullptr, false},
                                           AcceptCase{"1.6.0-ea", "", "", false, nullptr, false},
                                           AcceptCase{"1.7.0-rc1", "", "", false, nullptr, false},
                                           AcceptCase{"1.5.0-beta2", "", "", false, nullptr, false},
                                           AcceptCase{"1.6.0-release", "", "", false, nullptr, false},
                                           AcceptCase{"1.6.0-EA", "", "", false, nullptr, true},
                                           AcceptCase{"1.6.0-ea", "", "", true, nullptr, true},
                                           AcceptCase{"1.6.0-ea", "", "", false, "1", true},
                                           AcceptCase{"1.6.0-ea", "", "", false, "0", false},
                                           AcceptCase{"1.7.0-ea", "1.5", "1.6", true, nullptr, false},
                                           AcceptCase{"\xC3\xA9", "1.6", "", false, nullptr, true}));

TEST(VersionAcceptedLog, NamesARejectedPreRelease) {
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir.path());
    // Only the rejected pre-release writes a line, "beta vm not allowed"; the accepted version
    // adds none.
    EXPECT_FALSE(isVersionAccepted("1.6.0-ea", "", "", false));
    EXPECT_TRUE(isVersionAccepted("1.6.0_20", "", "", false));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"beta vm not allowed"});
}

// Versions of Java 9 and later against bounds old and new: the letters say,
// bound by bound (1.6, 1.8, 9, 11, 17, 21), whether the version passes that
// bound as a minimum and as a maximum.
struct ModernCase {
    const char* version;
    const char* asMinimum;
    const char* asMaximum;
};

// There are six bounds, so each letter string in the table must hold exactly six letters, read by
// index i.
const char* const kBounds[] = {"1.6", "1.8", "9", "11", "17", "21"};

class ModernBounds : public ::testing::TestWithParam<ModernCase> {
protected:
};

TEST_P(ModernBounds, CompareByNumbersOverTheBoundsLength) {
    const ModernCase& c = GetParam();
    for (size_t i = 0; i < std::size(kBounds); ++i) {
        // Letter i is 'Y' when the version should pass kBounds[i]; any other letter means
        // rejection.
        EXPECT_EQ(isVersionAccepted(c.version, kBounds[i], "", false), c.asMinimum[i] == 'Y')
            << c.version << " against the minimum " << kBounds[i];
        EXPECT_EQ(isVersionAccepted(c.version, "", kBounds[i], false), c.asMaximum[i] == 'Y')
            << c.version << " against the maximum " << kBounds[i];
    }
}

// For example, "10" as a maximum exceeds "1.6", "1.8" and "9" and passes "11", "17" and "21",
// which gives "NNNYYY". "1.8.0_392" fails maximum "1.6" but passes "1.8", because the bound is
// matched as a prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, ModernBounds,
    ::testing::Values(ModernCase{"1.6.0_10", "YNNNNN", "YYYYYY"}, ModernCase{"1.8.0_392", "YYNNNN", "NYYYYY"},
                      ModernCase{"9.0.4", "YYYNNN", "NNYYYY"}, ModernCase{"10", "YYYNNN", "NNNYYY"},
                      ModernCase{"11.0.2", "YYYYNN", "NNNYYY"}, ModernCase{"17.0.15", "YYYYYN", "NNNNYY"},
                      ModernCase{"21.0.1", "YYYYYY", "NNNNNY"}, ModernCase{"25", "YYYYYY", "NNNNNN"}));

TEST(ModernBoundEdges, LongerBoundsAndOtherSeparators) {
    // Numbers are compared, not bytes: 15 > 2 passes and 1 < 2 fails.
    EXPECT_TRUE(isVersionAccepted("17.0.15", "17.0.2", "", false));
    EXPECT_FALSE(isVersionAccepted("17.0.1", "17.0.2", "", false));
    // The "+8" build part does not carry 11.0.20 past the maximum 11.0.20.
    EXPECT_TRUE(isVersionAccepted("11.0.20+8", "11.0.3", "11.0.20", false));
    // "17" meets the longer bound "17.0.0".
    EXPECT_TRUE(isVersionAccepted("17", "17.0.0", "", false));
    // 17.0.1+12 is above the maximum 11.
    EXPECT_FALSE(isVersionAccepted("17.0.1+12", "1.8", "11", false));
    EXPECT_TRUE(isVersionAccepted("1.8.0_392", "1.8.0_300", "9", false));
    EXPECT_FALSE(isVersionAccepted("17-ea", "9", "", false));
    EXPECT_TRUE(isVersionAccepted("17-ea", "9", "", true));
    // A number larger than a 64-bit integer can hold still compares above 21 instead of failing.
    EXPECT_TRUE(isVersionAccepted("99999999999999999999999", "21", "", false));
}

struct FamilyCase {
    const char* name;
    const char* minVersion;
    const char* maxVersion;
    bool inRange;
};

class VersionFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(VersionFamily, ComparesOverTheShorterText) {
    const FamilyCase& c = GetParam();
    // The family check has no pre-release rule, so "1.6-ea" passes, and an empty name passes any
    // bounds because it is compared over zero characters.
    EXPECT_EQ(isVersionFamilyInRange(c.name, c.minVersion, c.maxVersion), c.inRange)
        << c.name << " in [" << c.minVersion << ", " << c.maxVersion << "]";
}

// "1.6" lies in [1.6.0_10, 1.6.0_20] since only its three characters are compared, while
// "1.6.0_21" is outside [1.6.0_20, 1.6.0_20] because both sides are full length. Numeric forms
// compare by number, so "9" fails minimum "11" and "9.0.4" fails maximum "1.8".
INSTANTIATE_TEST_SUITE_P(Table, VersionFamily,
                         ::testing::Values(FamilyCase{"1.6", "1.6.0_10", "1.6.0_20", true},
                                           FamilyCase{"1.5", "1.6", "", false}, FamilyCase{"1.7", "", "1.6", false},
                                           FamilyCase{"1.6.0_20", "", "1.6", true},
                                           FamilyCase{"1.6.0_21", "1.6.0_20", "1.6.0_20", false},
                                           FamilyCase{"1.6.0_20", "1.6.0_20", "1.6.0_20", true},
                                           FamilyCase{"1.6-ea", "", "", true}, FamilyCase{"", "1.6", "1.7", true},
                                           FamilyCase{"17", "9", "", true}, FamilyCase{"9", "11", "", false},
                                           FamilyCase{"17", "1.8", "", true}, FamilyCase{"1.8", "9", "", false},
                                           FamilyCase{"17", "", "9", false}, FamilyCase{"17.0.15", "", "17", true},
                                           FamilyCase{"11", "11.0.2", "", true},
                                           FamilyCase{"9.0.4", "", "1.8", false}));

struct OrderCase {
    const char* first;
    const char* second;
    int sign;
};

class VersionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrder, IsByteWiseWithPrefixesFirst) {
    int result = compareVersions(GetParam().first, GetParam().second);
    // The table defines only the sign of the result, so the result is folded to -1, 0 or 1.
    EXPECT_EQ((result > 0) - (result < 0), GetParam().sign) << GetParam().first << " vs " << GetParam().second;
}

// A prefix sorts first ("1.6" below "1.6.0"), old forms compare byte-wise ("1.10" below "1.9"),
// and numeric forms rank by number ("17" above "9.0.4", "17.0.15" above "17.0.2"). The high-byte
// text ranking above "z" shows that bytes are taken as unsigned.
INSTANTIATE_TEST_SUITE_P(Table, VersionOrder,
                         ::testing::Values(OrderCase{"1.6", "1.6", 0}, OrderCase{"1.6", "1.6.0", -1},
                                           OrderCase{"1.6.0_21", "1.6.0_20", 1}, OrderCase{"1.10", "1.9", -1},
                                           OrderCase{"", "1.6", -1}, OrderCase{"\xC3\xA9", "z", 1},
                                           OrderCase{"17", "9.0.4", 1}, OrderCase{"9", "1.8.0_392", 1},
                                           OrderCase{"1.8", "11", -1}, OrderCase{"21.0.1", "21.0.1", 0},
                                           OrderCase{"17.0.15", "17.0.2", 1}));

}  // namespace
