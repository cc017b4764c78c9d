/*
 * Walks the ';'-separated jvm.search entries and warns about each one the launcher's relaxed pass
 * accepts whatever its version. It does so only when the search has a recorded origin and a
 * version bound is set.
 */
#include "checks/SearchChecks.h"

#include "catalogue/Catalogue.h"

namespace pack {

namespace {

bool isSet(const PackPlan& plan, int32_t key) {
    auto found = plan.narrow.find(key);
    return found != plan.narrow.end() && !found->second.empty();
}

// The launcher's own test of an absolute directory argument on each platform.
bool isAbsolute(const std::string& argument, bool windows) {
    // On Windows, a ':' as the second character or a leading pair of backslashes counts as
    // absolute. On Linux, a leading '/' counts, after one optional '"'.
    if (windows) return argument.size() > 1 && (argument[1] == ':' || (argument[0] == '\\' && argument[1] == '\\'));
    size_t start = !argument.empty() && argument[0] == '"' ? 1 : 0;
    return argument.size() > start && argument[start] == '/';
}

bool takenWhateverItsVersion(const std::string& entry, bool windows) {
    char letter = entry[0];
    // Example on Linux: a B entry always warns, "Rjre" warns and "R/opt/jre" does not. Entries
    // with other letters never warn.
    if (letter == 'B') return true;
    return (letter == 'A' || letter == 'R') && !isAbsolute(entry.substr(1), windows);
}

}  // namespace

std::vector<std::string> relaxedPassWarnings(const PackPlan& plan, bool windows) {
    std::vector<std::string> warnings;
    auto search = plan.narrow.find(key::kJvmSearch);
    auto origin = plan.narrowOrigins.find(key::kJvmSearch);
    // With no recorded origin there is nothing to name the value by, and no warning is given.
    if (search == plan.narrow.end() || origin == plan.narrowOrigins.end()) return warnings;
    if (!isSet(plan, key::kJavaVersionMin) && !isSet(plan, key::kJavaVersionMax)) return warnings;
    const std::string& sequence = search->second;
    for (size_t start = 0; start < sequence.size();) {
        size_t end = sequence.find(';', start);
        if (end == std::string::npos) end = sequence.size();
        std::string entry = sequence.substr(start, end - start);
        // Empty pieces between two ';' are skipped, which also keeps entry[0] in range.
        if (!entry.empty() && takenWhateverItsVersion(entry, windows))
            warnings.push_back(origin->second + ": " + entry +
                               ": a runtime found here is taken in the relaxed pass whatever its version, so "
                               "java.version.min and java.version.max do not hold for it");
        start = end + 1;
    }
    return warnings;
}

}  // namespace pack
