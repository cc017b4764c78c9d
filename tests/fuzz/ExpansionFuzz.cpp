// Variable expansion. The input's lines before the last set environment
// variables ("NAME=VALUE", at most four, restored afterwards); the last line is
// the text to expand. replaceAll is also compared with a plain left-to-right
// replacement, with the first two lines as name and value and the rest as text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FreshRunState.h"
#include "FuzzCheck.h"
#include "launch/Expansion.h"

namespace {

constexpr size_t kMaxVariables = 4;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Sets variables that are not defined yet for its lifetime. The entries live in
// its own buffers (putenv), since setenv keeps every value it was ever given.
class ScopedVariables {
public:
    explicit ScopedVariables(const std::vector<std::string>& assignments) {
        for (const std::string& assignment : assignments) {
            size_t equals = assignment.find('=');
            if (equals == 0 || equals == std::string::npos || names_.size() == kMaxVariables) continue;
            std::string name = assignment.substr(0, equals);
            if (name.find('\0') != std::string::npos || std::getenv(name.c_str())) continue;
            std::string& entry = entries()[names_.size()];
            entry = assignment;
            putenv(&entry[0]);
            names_.push_back(name);
        }
    }
    ~ScopedVariables() {
        for (const std::string& name : names_) unsetenv(name.c_str());
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

private:
    static std::string* entries() {
        static std::string buffers[kMaxVariables];
        return buffers;
    }
    std::vector<std::string> names_;
};

std::string plainReplace(const std::string& text, const std::string& name, const std::string& value) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(name, from)) != std::string::npos; from = at + name.size())
        out += text.substr(from, at - from) + value;
    return out + text.substr(from);
}

void checkReplaceAll(const std::vector<std::string>& lines) {
    if (lines.size() < 3 || lines[0].empty()) return;
    std::string text;
    for (size_t i = 2; i < lines.size(); ++i) text += (i > 2 ? "\n" : "") + lines[i];
    std::string expected = plainReplace(text, lines[0], lines[1]);
    replaceAll(text, lines[0], lines[1]);
    FUZZ_CHECK(text == expected);
}

void checkExpansion(const std::vector<std::string>& lines) {
    ScopedVariables variables(std::vector<std::string>(lines.begin(), lines.end() - 1));
    std::string text = lines.back();
    expandVariables(text);
    // Every variable is written "%NAME%" or "${NAME}": a text with neither form stays as it is.
    if (lines.back().find('%') == std::string::npos && lines.back().find("${") == std::string::npos)
        FUZZ_CHECK(text == lines.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::FreshRunState fresh;
    std::vector<std::string> lines = splitLines(std::string(reinterpret_cast<const char*>(data), size));
    checkReplaceAll(lines);
    checkExpansion(lines);
    return 0;
}
