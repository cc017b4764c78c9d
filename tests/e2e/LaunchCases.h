// Case tables the Linux and the Windows launch tests share: each platform
// fills in its own paths and line end.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// A runtime that answers -version but has no VM library, found by one kind of
// source; the messages the start then shows before it ends with 83.
struct LibraryCase {
    const char* name;
    std::string search;  // the search entry: '@' is the runtime's home, '~' a directory that does not exist
    std::vector<std::string> messages;
    bool located = false;  // the runtime is recorded as a located JVM in the user's registry
};

inline std::vector<LibraryCase> unusableRuntimeCases() {
    return {
        {"NoneFound", "B~", {"No Java 64"}},
        {"Directory", "B@", {"Runtime unusable", "VM failed"}},
        {"Variable", "EZT_JAVA", {"Check the variable", "Runtime unusable", "VM failed"}},
        {"PathSearch", "S", {"No Java 64", "Check the variable", "Runtime unusable", "VM failed"}},
        {"Registry", "Y", {"VM failed"}, true},
    };
}

// The search entry with the platform's home and missing directory put in.
inline std::string searchEntry(const LibraryCase& c, const std::string& home, const std::string& missing) {
    std::string entry;
    for (char ch : c.search) entry += ch == '@' ? home : ch == '~' ? missing : std::string(1, ch);
    return entry;
}

// The messages as one text, each line ended with `newline`.
inline std::string messageLines(const LibraryCase& c, const std::string& newline) {
    std::string text;
    for (const std::string& line : c.messages) text += line + newline;
    return text;
}

}  // namespace e2e
