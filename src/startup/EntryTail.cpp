/*
 * Cuts the program name off a raw command line and returns the text that follows it.
 */
#include "startup/EntryTail.h"

std::string entryPointTail(const std::string& commandLine) {
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(commandLine[k]); };
    if (i < commandLine.size() && commandLine[i] == '"') {
        ++i;
        while (i < commandLine.size() && commandLine[i] != '"') ++i;
        // An unclosed quote swallows the whole line and leaves an empty tail.
        if (i < commandLine.size()) ++i;
    } else {
        while (i < commandLine.size() && at(i) > 32) ++i;
    }
    while (i < commandLine.size() && at(i) >= 1 && at(i) <= 32) ++i;
    // For '"a b.exe"  -x' the scan passes the closing quote, then both blanks, giving '-x'.
    return commandLine.substr(i);
}
