// The launcher refuses an included-file name exactly where the builder does:
// both run the same table. Every launcher runs both columns, so a slip in the
// Windows rules shows in the Linux tree's tests too, and the other way round.
#include <gtest/gtest.h>

#include "NameTable.h"
#include "catalogue/IncludedFileName.h"

namespace {

TEST(IncludedName, FollowsBothColumnsOfTheTableTheBuilderShares) {
    std::vector<test_support::NameRow> rows = test_support::readNameTable(ZELTO_NAME_TABLE);
    ASSERT_FALSE(rows.empty()) << "cannot read " << ZELTO_NAME_TABLE;
    for (const test_support::NameRow& row : rows) {
        EXPECT_EQ(included_names::problemWith(row.name, false).empty(), row.linuxAccepts)
            << "Linux: '" << row.name << "'";
        EXPECT_EQ(included_names::problemWith(row.name, true).empty(), row.windowsAccepts)
            << "Windows: '" << row.name << "'";
    }
}

}  // namespace
