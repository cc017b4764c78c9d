#include "jvm/VersionCompare.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "report/Log.h"

namespace {

// strncmp over `length` bytes: the end of a text reads as a NUL byte.
int comparePrefix(const std::string& first, const std::string& second, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        unsigned char a = i < first.size() ? static_cast<unsigned char>(first[i]) : 0;
        unsigned char b = i < second.size() ? static_cast<unsigned char>(second[i]) : 0;
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) return 0;
    }
    return 0;
}

// Longer runs of digits stop growing here instead of overflowing.
constexpr uint64_t kNumberCap = 100000000000000000ULL;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSeparator(char c) { return c == '.' || c == '_' || c == '-' || c == '+'; }

// Java 9 and later number themselves from 9 up ("9.0.4", "17", "21.0.1"):
// a first number of 2 or more. Older runtimes are "1.x".
bool isModernNumber(const std::string& version) {
    uint64_t first = 0;
    size_t i = 0;
    for (; i < version.size() && isDigit(version[i]); ++i) {
        first = first * 10 + static_cast<uint64_t>(version[i] - '0');
        if (first >= 2) return true;
    }
    return false;
}

// The numbers of a version, split at '.', '_', '-' and '+'; a part's leading
// digits are its number (none reads as 0). A legacy "1.N" counts as N.
std::vector<uint64_t> versionNumbers(const std::string& version) {
    std::vector<uint64_t> numbers;
    size_t start = 0;
    while (start <= version.size() && !version.empty()) {
        size_t end = start;
        while (end < version.size() && !isSeparator(version[end])) ++end;
        uint64_t value = 0;
        for (size_t i = start; i < end && isDigit(version[i]) && value < kNumberCap; ++i)
            value = value * 10 + static_cast<uint64_t>(version[i] - '0');
        numbers.push_back(value);
        start = end + 1;
    }
    if (numbers.size() > 1 && numbers[0] == 1) numbers.erase(numbers.begin());
    return numbers;
}

// Compares the first `count` numbers; a missing number reads as 0.
int compareNumbers(const std::vector<uint64_t>& first, const std::vector<uint64_t>& second, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint64_t a = i < first.size() ? first[i] : 0;
        uint64_t b = i < second.size() ? second[i] : 0;
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

enum class Span { Bound, Shorter };

// `version` against `bound`. Between two legacy names the comparison is the
// byte-wise prefix test (over the bound's length, or the shorter text's);
// otherwise the numbers are compared over the bound's count of numbers (or
// the shorter count), so a bound keeps its prefix meaning: 17 covers 17.0.15.
int compareWithBound(const std::string& version, const std::string& bound, Span span) {
    if (!isModernNumber(version) && !isModernNumber(bound)) {
        size_t length = span == Span::Bound ? bound.size() : std::min(version.size(), bound.size());
        return comparePrefix(version, bound, length);
    }
    std::vector<uint64_t> versionParts = versionNumbers(version);
    std::vector<uint64_t> boundParts = versionNumbers(bound);
    size_t count = span == Span::Bound ? boundParts.size() : std::min(versionParts.size(), boundParts.size());
    return compareNumbers(versionParts, boundParts, count);
}

bool isPreRelease(const std::string& version) {
    return version.find("beta") != std::string::npos || version.find("ea") != std::string::npos ||
           version.find("rc") != std::string::npos;
}

// An empty bound does not limit.
bool withinBounds(const std::string& version, const std::string& minVersion, const std::string& maxVersion, Span span) {
    if (!minVersion.empty() && compareWithBound(version, minVersion, span) < 0) return false;
    return maxVersion.empty() || compareWithBound(version, maxVersion, span) <= 0;
}

}  // namespace

int compareVersions(const std::string& first, const std::string& second) {
    if (!isModernNumber(first) && !isModernNumber(second))
        return comparePrefix(first, second, std::max(first.size(), second.size()));
    return compareVersionNumbers(first, second);
}

int compareVersionNumbers(const std::string& first, const std::string& second) {
    std::vector<uint64_t> firstParts = versionNumbers(first);
    std::vector<uint64_t> secondParts = versionNumbers(second);
    return compareNumbers(firstParts, secondParts, std::max(firstParts.size(), secondParts.size()));
}

bool isVersionAccepted(const std::string& version, const std::string& minVersion, const std::string& maxVersion,
                       bool allowPreRelease) {
    if (!allowPreRelease && getConfigInt(key::kJavaPrerelease) == 0 && isPreRelease(version)) {
        logDebug("beta vm not allowed");
        return false;
    }
    return withinBounds(version, minVersion, maxVersion, Span::Bound);
}

bool isVersionFamilyInRange(const std::string& name, const std::string& minVersion, const std::string& maxVersion) {
    return withinBounds(name, minVersion, maxVersion, Span::Shorter);
}

bool isModernVersion(const std::string& version) { return isModernNumber(version); }
