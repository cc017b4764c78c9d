// The launcher refuses an included-file name exactly where the builder does:
// both run the same table, the launcher with its own system's column.
#include <gtest/gtest.h>

#include "NameTable.h"
#include "catalogue/IncludedFileName.h"
#include "platform/Platform.h"

namespace {

TEST(IncludedName, FollowsTheTableTheBuilderShares) {
    const bool windows = platform::kPathSeparator == '\\';
    std::vector<test_support::NameRow> rows = test_support::readNameTable(ZELTO_NAME_TABLE);
    ASSERT_FALSE(rows.empty()) << "cannot read " << ZELTO_NAME_TABLE;
    for (const test_support::NameRow& row : rows) {
        bool accepts = included_names::problemWith(row.name, windows).empty();
        EXPECT_EQ(accepts, windows ? row.windowsAccepts : row.linuxAccepts) << "'" << row.name << "'";
    }
}

}  // namespace
