/*
 * Table-driven checks of entryPointTail, which returns what follows the program name in a command
 * line. A quoted name ends at its closing quote even with no blank after it, an unclosed quote
 * leaves an empty tail, and trailing blanks in the tail are kept.
 */
#include <gtest/gtest.h>

#include "startup/EntryTail.h"

namespace {

struct TailCase {
    const char* commandLine;
    const char* tail;
};

class EntryTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(EntryTail, SkipsTheProgramNameAndTheBlanksAfterIt) {
    EXPECT_EQ(entryPointTail(GetParam().commandLine), GetParam().tail);
}

// In the \x01 case, control bytes after the name are skipped like spaces and tabs. An empty
// command line gives an empty tail.
INSTANTIATE_TEST_SUITE_P(Table, EntryTail,
                         ::testing::Values(TailCase{"app.exe", ""}, TailCase{"app.exe   __tvk_reboot", "__tvk_reboot"},
                                           TailCase{"\"C:\\Program Files\\app.exe\" -q x", "-q x"},
                                           TailCase{"\"C:\\Program Files\\app.exe\"-q", "-q"},
                                           TailCase{"\"unterminated name", ""},
                                           TailCase{"app.exe\t\x01 -q_tvk_internal more", "-q_tvk_internal more"},
                                           TailCase{"app.exe __tvk_reboot ", "__tvk_reboot "}, TailCase{"", ""}));

}  // namespace
