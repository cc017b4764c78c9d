// The version tests. The input's lines are a version, a minimum, a maximum and
// flags (first character '1': the caller allows pre-releases; second: the text
// of key 130). Between legacy names each test is compared with strncmp over the
// lengths it promises; with a modern number (Java 9 on) the order must stay
// antisymmetric and a bound must admit itself.
// The whole input is also read as the output of "java -version".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FreshRunState.h"
#include "FuzzCheck.h"
#include "config/ConfigStore.h"
#include "jvm/VersionCompare.h"
#include "jvm/VersionProbe.h"

namespace {

std::string lineAt(const std::string& text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
}

int sign(int value) { return (value > 0) - (value < 0); }

bool isPreRelease(const std::string& version) {
    for (const char* marker : {"beta", "ea", "rc"})
        if (version.find(marker) != std::string::npos) return true;
    return false;
}

// Leading digits worth 2 or more: Java 9 and later.
bool isModern(const std::string& version) {
    size_t digits = 0;
    while (digits < version.size() && version[digits] >= '0' && version[digits] <= '9') ++digits;
    size_t first = version.find_first_not_of('0');
    return first < digits && (digits - first > 1 || version[first] >= '2');
}

int strncmpOver(const std::string& a, const std::string& b, size_t length) {
    return std::strncmp(a.c_str(), b.c_str(), length);
}

void checkComparisons(const std::string& version, const std::string& minimum, const std::string& maximum) {
    FUZZ_CHECK(compareVersions(version, version) == 0);
    FUZZ_CHECK(sign(compareVersions(version, minimum)) == -sign(compareVersions(minimum, version)));
    FUZZ_CHECK(isVersionFamilyInRange(minimum, minimum, minimum));
    if (isModern(version) || isModern(minimum) || isModern(maximum)) return;
    bool inFamily = strncmpOver(version, minimum, std::min(version.size(), minimum.size())) >= 0 &&
                    strncmpOver(version, maximum, std::min(version.size(), maximum.size())) <= 0;
    FUZZ_CHECK(isVersionFamilyInRange(version, minimum, maximum) == inFamily);
}

void checkAccepted(const std::string& version, const std::string& minimum, const std::string& maximum,
                   const std::string& flags) {
    bool allowed = !flags.empty() && flags[0] == '1';
    testing_support::FreshRunState fresh;  // empty stores for this case
    if (flags.size() > 1) storeNarrowEntry(130, flags.substr(1));
    bool preReleaseRefused = !allowed && getConfigInt(130) == 0 && isPreRelease(version);
    if (isModern(version) || isModern(minimum) || isModern(maximum)) {
        if (preReleaseRefused) FUZZ_CHECK(!isVersionAccepted(version, minimum, maximum, allowed));
        return;
    }
    bool inBounds =
        strncmpOver(version, minimum, minimum.size()) >= 0 && strncmpOver(version, maximum, maximum.size()) <= 0;
    FUZZ_CHECK(isVersionAccepted(version, minimum, maximum, allowed) == (!preReleaseRefused && inBounds));
}

// A version found in the output lies inside its first line, between the quotes.
void checkVersionOutput(const std::string& output) {
    std::string version;
    if (!parseVersionOutput(output, version)) return;
    FUZZ_CHECK(version.find('"') == std::string::npos && version.find('\n') == std::string::npos);
    FUZZ_CHECK(output.find("version \"" + version + "\"") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::FreshRunState fresh;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string version = lineAt(input, 0), minimum = lineAt(input, 1), maximum = lineAt(input, 2);
    checkComparisons(version, minimum, maximum);
    checkAccepted(version, minimum, maximum, lineAt(input, 3));
    checkVersionOutput(input);
    return 0;
}
