#include "jvm/JavaHomeValue.h"

#include "platform/Platform.h"

namespace {

void dropTrailingBlanks(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
}

bool isSeparator(char c) { return c == '/' || c == platform::kPathSeparator; }

// "c:\" and "/" name a root; without the separator "c:" would mean the
// current directory of drive c.
bool isRoot(const std::string& text) {
    if (text.size() == 1) return isSeparator(text[0]);
    return text.size() == 3 && text[1] == ':' && isSeparator(text[2]);
}

}  // namespace

std::string cleanJavaHomeValue(const std::string& value) {
    std::string home = value;
    dropTrailingBlanks(home);
    if (!home.empty() && home.front() == '"') {
        home.erase(0, 1);
        if (!home.empty() && home.back() == '"') home.pop_back();
        dropTrailingBlanks(home);
    }
    while (home.size() > 1 && isSeparator(home.back()) && !isRoot(home)) home.pop_back();
    return home;
}
