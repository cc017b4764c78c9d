/*
 * Checks the class path of key 121 entry by entry, after splitting it at ';'. A missing mode
 * character or a '*' throws at the first offending entry and discards any warnings gathered so
 * far. A path separator foreign to the target system only adds a warning that quotes the corrected
 * entry.
 */
#include "checks/ClassPathChecks.h"

#include "PackError.h"
#include "catalogue/Catalogue.h"

namespace pack {

namespace {

// Empty pieces are dropped, so every entry has at least one character and entry[0] is safe in the
// checks. For example, "A1x;;" yields just "A1x", and an empty class path yields no entries.
std::vector<std::string> entriesOf(const std::string& classPath) {
    std::vector<std::string> entries;
    for (size_t start = 0; start <= classPath.size();) {
        size_t end = classPath.find(';', start);
        if (end == std::string::npos) end = classPath.size();
        if (end > start) entries.push_back(classPath.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

bool isMode(char c) { return c == '0' || c == '1'; }

// "Alib/app.jar" read as type A, mode 'l', value "ib/app.jar" is the usual slip: say what the character means.
void checkMode(const std::string& entry, const std::string& origin) {
    // A one-character entry such as "A" fails here, and its suggestions become "A1" and "A0".
    if (entry.size() >= 2 && isMode(entry[1])) return;
    std::string value = entry.substr(1);
    throw PackError(origin + ": " + entry + ": the second character of a class-path entry is its mode, 1 (required: " +
                    "the start fails when it is missing) or 0 (optional); write " + entry[0] + "1" + value + " or " +
                    entry[0] + "0" + value);
}

// Nothing expands '*': the form that takes every archive of a folder is S.
void checkNoWildcard(const std::string& entry, const std::string& origin) {
    size_t star = entry.find('*');
    if (star == std::string::npos) return;
    std::string folder = entry.substr(2, star - 2);
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    throw PackError(origin + ": " + entry + ": '*' is no wildcard in a class-path entry; S" + entry[1] +
                    (folder.empty() ? std::string(".") : folder) +
                    " puts every .jar and .zip file of a folder on the class path");
}

std::string separatorWarning(const std::string& entry, const std::string& origin, bool windows) {
    char foreign = windows ? '/' : '\\';
    // The search starts at index 2, so the type letter and mode are never taken for separators.
    // Type E entries get no warning. For example, a Linux template with "A1lib\app.jar" suggests
    // "A1lib/app.jar".
    if (entry[0] == 'E' || entry.find(foreign, 2) == std::string::npos) return {};
    std::string fixed = entry;
    for (char& c : fixed)
        if (c == foreign) c = windows ? '\\' : '/';
    return origin + ": " + entry + ": '" + foreign + "' is no path separator in a " + (windows ? "Windows" : "Linux") +
           " launcher; did you mean " + fixed + "?";
}

}  // namespace

std::vector<std::string> checkClassPath(const PackPlan& plan, bool windows) {
    std::vector<std::string> warnings;
    auto classPath = plan.narrow.find(key::kClassPath);
    auto origin = plan.narrowOrigins.find(key::kClassPath);
    // When the class path has no recorded origin, nothing is checked even if a value is set.
    if (classPath == plan.narrow.end() || origin == plan.narrowOrigins.end()) return warnings;
    for (const std::string& entry : entriesOf(classPath->second)) {
        checkMode(entry, origin->second);
        checkNoWildcard(entry, origin->second);
        std::string warning = separatorWarning(entry, origin->second, windows);
        if (!warning.empty()) warnings.push_back(warning);
    }
    return warnings;
}

}  // namespace pack
