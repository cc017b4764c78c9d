#include <gtest/gtest.h>

#include <set>

#include "paths/Unpredictable.h"

namespace {

TEST(Unpredictable, LettersHaveTheAskedLengthAndOnlyLowerCaseLettersAndDigits) {
    for (int length : {0, 1, 12, 13, 30}) {
        std::string letters = unpredictableLetters(length);
        EXPECT_EQ(letters.size(), static_cast<size_t>(length));
        EXPECT_EQ(letters.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos) << letters;
    }
}

// A name nobody can make first must differ from start to start, and past the first twelve letters too.
TEST(Unpredictable, DrawsDiffer) {
    std::set<std::string> heads, tails;
    std::set<uint64_t> numbers;
    for (int i = 0; i < 20; ++i) {
        std::string letters = unpredictableLetters(24);
        heads.insert(letters.substr(0, 12));
        tails.insert(letters.substr(12));
        numbers.insert(unpredictableNumber());
    }
    EXPECT_EQ(heads.size(), 20u);
    EXPECT_EQ(tails.size(), 20u);
    EXPECT_EQ(numbers.size(), 20u);
}

}  // namespace
