/*
 * Checks the cache naming rules. applicationStem turns any application name into one plain name,
 * and entryName appends a cut content hash to that stem. isEntryOf and isSiblingOf accept only
 * names built in those ways for the same stem.
 */
#include <gtest/gtest.h>

#include "payload/CacheEntryName.h"

namespace {

// Whatever the application calls itself, its entry is one plain name inside the cache folder.
TEST(CacheEntryName, ApplicationStemIsOnePlainName) {
    const struct {
        std::string name;
        std::string stem;
    } cases[] = {
        {"com.example.Main", "com.example.Main"},
        {"my-editor_2", "my-editor_2"},
        {"../../etc", "_._.._etc"},
        {"/tmp/x", "_tmp_x"},
        {"a\\b:c", "a_b_c"},
        {".hidden", "_hidden"},
        {"..", "__"},
        {"trailing.", "trailing_"},
        {"", "app"},
        {"caf\xC3\xA9", "caf__"},
        {std::string(100, 'x'), std::string(48, 'x')},
    };
    // The expectations show the rules. Each slash, backslash or colon becomes '_', and so does a
    // dot at either end. Each of the two bytes after "caf" becomes '_', an empty name becomes
    // "app", and 100 letters are cut to 48.
    for (const auto& c : cases) EXPECT_EQ(cache_names::applicationStem(c.name), c.stem) << c.name;
}

TEST(CacheEntryName, EntriesAndSiblingsOfOneApplicationAreToldApart) {
    std::string hash = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    ASSERT_TRUE(cache_names::isContentHash(hash));
    std::string entry = cache_names::entryName("app.Main", hash);
    // The entry keeps only the first 32 of the hash's 64 hex digits, joined to the stem with '-'.
    EXPECT_EQ(entry, "app.Main-0123456789abcdef0123456789abcdef");
    const struct {
        std::string name;
        bool entry;
        bool sibling;
    } cases[] = {
        {entry, true, false},
        {"app.Main-ffffffffffffffffffffffffffffffff", true, false},
        {"app.Main-extra-ffffffffffffffffffffffffffffffff", false, false},  // another application's
        {"app.Main-FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", false, false},
        {"app.Main-ffff", false, false},
        {"app.Mainx-ffffffffffffffffffffffffffffffff", false, false},
        {cache_names::siblingName(entry, "42", "new"), false, true},
        {cache_names::siblingName(entry, "42", "old"), false, true},
        {".app.Main-ffff.42.new", false, false},
        {".other-0123456789abcdef0123456789abcdef.42.new", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cache_names::isEntryOf("app.Main", c.name), c.entry) << c.name;
        EXPECT_EQ(cache_names::isSiblingOf("app.Main", c.name), c.sibling) << c.name;
    }
    // A content hash is exactly 64 lower-case hex digits, so empty, 63 or 65 digits, a 'G' and an
    // upper-case 'A' each fail.
    for (const std::string& bad :
         {std::string(), hash.substr(1), hash + "0", "G" + hash.substr(1), "A" + hash.substr(1)})
        EXPECT_FALSE(cache_names::isContentHash(bad)) << bad;
}

}  // namespace
