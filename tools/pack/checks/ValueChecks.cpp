/*
 * Checks each configured value against the form its key's table row declares, through one matcher
 * function per form. It throws a PackError naming the first value that does not match. Two checks
 * go beyond forms: the application identity must be one plain name, and the splash library needs a
 * splash image. uselessKeyWarnings lists configured values that an unset switch or key makes
 * ineffective.
 */
#include "checks/ValueChecks.h"

#include <iterator>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ConfigKeyTable.h"
#include "input/ConfigKeys.h"

namespace pack {

namespace {

// Hand-written rather than regular expressions: lists of thousands of entries must not exhaust the stack.
using Matcher = bool (*)(const std::string&);

// The length limit keeps the later std::stoi calls in range, since nine digits never exceed
// 999999999.
bool allDigits(const std::string& text, size_t most) {
    if (text.empty() || text.size() > most) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    // Empty parts are kept: "a;;b" gives three parts, and "" gives one empty part.
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A leading '-' is dropped before the digit test, so "-" alone leaves nothing and fails.
bool isNumber(const std::string& text) { return allDigits(text[0] == '-' ? text.substr(1) : text, 9); }
bool isCount(const std::string& text) { return allDigits(text, 9); }
bool isSwitch(const std::string& text) { return text == "0" || text == "1"; }
bool isAppType(const std::string& text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '5'; }
bool isFlavour(const std::string& text) { return text == "e" || text == "i"; }
bool isCodePage(const std::string& text) { return allDigits(text, 5); }

bool isColour(const std::string& text) {
    std::vector<std::string> parts = split(text, ',');
    // Example: "255,0,128" passes, while "256,0,0" and "1,2" fail.
    if (parts.size() != 3) return false;
    for (const std::string& part : parts)
        if (!allDigits(part, 3) || std::stoi(part) > 255) return false;
    return true;
}

// Digits and dots, with an update number after '_' as in 1.8.0_202.
bool isVersion(const std::string& text) {
    // Example: "1.8.0_202" splits into "1.8.0" and "202". "1..8" fails on its empty part, and
    // "1_2_3" fails because it has three parts.
    std::vector<std::string> main = split(text, '_');
    if (main.size() > 2 || (main.size() == 2 && !allDigits(main[1], 9))) return false;
    for (const std::string& part : split(main[0], '.'))
        if (!allDigits(part, 9)) return false;
    return true;
}

bool isFileVersion(const std::string& text) {
    std::vector<std::string> parts = split(text, '.');
    if (parts.size() > 4) return false;
    for (const std::string& part : parts)
        if (!allDigits(part, 5) || std::stoi(part) > 65535) return false;
    return true;
}

bool isExecutionLevel(const std::string& text) {
    return text == "asInvoker" || text == "highestAvailable" || text == "requireAdministrator";
}

// Empty pieces of a ';' list are no entries; each other piece must satisfy `entry`.
bool isList(const std::string& text, bool (*entry)(const std::string&)) {
    for (const std::string& piece : split(text, ';'))
        if (!piece.empty() && !entry(piece)) return false;
    return true;
}

bool isSearchEntry(const std::string& entry) {
    char letter = entry[0];
    // S and Y stand alone, while A, B, R and E need an argument after the letter. So "S" passes,
    // and "Sx" and "A" fail.
    if (letter == 'S' || letter == 'Y') return entry.size() == 1;
    return (letter == 'A' || letter == 'B' || letter == 'R' || letter == 'E') && entry.size() > 1;
}

bool isClassPathEntry(const std::string& entry) {
    char type = entry[0];
    // Needs the type letter followed by at least two more characters.
    return (type == 'A' || type == 'D' || type == 'E' || type == 'S') && entry.size() > 2;
}

bool isSearch(const std::string& text) { return isList(text, isSearchEntry); }
bool isClassPath(const std::string& text) { return isList(text, isClassPathEntry); }

bool isText(const std::string&) { return true; }
// Accepts whole numbers from 1 to 100.
bool isPercent(const std::string& text) { return allDigits(text, 3) && std::stoi(text) >= 1 && std::stoi(text) <= 100; }
// The Java VM refuses a maximum heap of a few MB: a smaller floor or ceiling would make every start fail.
constexpr int kLeastHeapMegabytes = 16;
bool isMegabytes(const std::string& text) { return allDigits(text, 9) && std::stoi(text) >= kLeastHeapMegabytes; }

// The matcher of each form, indexed by key_table::Form.
const Matcher kMatchers[] = {isText,     isNumber,      isSwitch,         isColour,  isVersion,
                             isSearch,   isClassPath,   isAppType,        isFlavour, isCount,
                             isCodePage, isFileVersion, isExecutionLevel, isPercent, isMegabytes};
static_assert(std::size(kMatchers) == std::size(key_table::kForms), "a matcher for every value form");

// The whole value must match the row's form.
void check(const key_table::Row* row, const std::string& value, const std::string& origin) {
    // An unknown row or an empty value passes, so no empty setting is rejected by its form.
    if (!row || value.empty() || kMatchers[static_cast<int>(row->form)](value)) return;
    throw PackError(origin + ": " + value + ": expected " + key_table::formText(row->form).expected);
}

bool isOn(const PackPlan& plan, int32_t key) {
    auto found = plan.narrow.find(key);
    return found != plan.narrow.end() && found->second == "1";
}

bool isSplashKey(int32_t key) {
    // Besides the named keys, every key numbered from kSplashStatusX to kSplashLibrary counts.
    return key == key::kSplashTitle || key == key::kSplashWidth || key == key::kSplashHeight ||
           key == key::kSplashAutoOff || key == key::kSplashTopmost ||
           (key >= key::kSplashStatusX && key <= key::kSplashLibrary);
}

// The application's identity names folders (the user's VM options, the extraction cache) and the window class: it
// must be one plain name. The launcher would make any value safe, but into a name nobody asked for.
void checkApplicationId(const PackPlan& plan) {
    auto value = plan.narrow.find(key::kAppId);
    if (value == plan.narrow.end()) return;
    std::string problem;
    for (unsigned char c : value->second) {
        // Bytes of 0x80 and above pass. The loop stops at the first byte that is refused.
        if (c < 0x20 || c == 0x7f)
            problem = "holds a control character";
        else if (c == '/' || c == '\\' || c == ':')
            problem = std::string("holds a path separator ('") + static_cast<char>(c) + "')";
        if (!problem.empty()) break;
    }
    // Only the exact names "." and ".." are refused; "a.." and "..x" pass.
    if (value->second == "." || value->second == "..") problem = "is '" + value->second + "', a folder's own name";
    if (problem.empty()) return;
    auto given = plan.narrowOrigins.find(key::kAppId);
    std::string origin = given != plan.narrowOrigins.end() ? given->second : "app.id";
    throw PackError(origin + ": the application's identity " + problem +
                    "; it names the application's own folders and must be one name, not a path");
}

}  // namespace

void checkValues(const PackPlan& plan) {
    checkApplicationId(plan);
    // Only narrow values with a recorded origin are checked; values without one are skipped.
    for (const auto& [key, value] : plan.narrow) {
        auto origin = plan.narrowOrigins.find(key);
        if (origin != plan.narrowOrigins.end()) check(rowForNumber(key), value, origin->second);
    }
    // Every builder setting is checked, with its origin looked up by its name.
    for (const auto& [name, value] : plan.builder) check(rowForName(name), value, plan.builderOrigins.at(name));
    // A splash library that is switched on needs --splash-image, since nothing else supplies the
    // image.
    if (isOn(plan, key::kSplashLibrary) && plan.resources.image.empty())
        throw PackError(plan.narrowOrigins.at(key::kSplashLibrary) +
                        ": 1: expected --splash-image as well (the image the Java "
                        "runtime's splash library shows)");
}

std::vector<std::string> uselessKeyWarnings(const PackPlan& plan) {
    std::vector<std::string> warnings;
    for (const auto& [key, origin] : plan.narrowOrigins) {
        // Only configured, non-empty values are warned about.
        if (!plan.narrow.count(key) || plan.narrow.at(key).empty()) continue;
        if (isSplashKey(key) && !isOn(plan, key::kSplashEnabled))
            warnings.push_back(origin + ": has no effect without splash.enabled = 1");
        if ((key == key::kMainPath1 && !isOn(plan, key::kMainPath1Enabled)) ||
            (key == key::kMainPath2 && !isOn(plan, key::kMainPath2Enabled)))
            warnings.push_back(origin + ": has no effect without " +
                               (key == key::kMainPath1 ? "main.path1" : "main.path2") + ".enabled = 1");
        if (key == key::kSwitchesConsole && !isOn(plan, key::kSwitchesQuiet))
            warnings.push_back(origin + ": has no effect without switches.quiet = 1");
        // The heap floor and ceiling need vm.heap.percent to be present and non-empty.
        if ((key == key::kVmHeapFloor || key == key::kVmHeapCeiling) &&
            (!plan.narrow.count(key::kVmHeapPercent) || plan.narrow.at(key::kVmHeapPercent).empty()))
            warnings.push_back(origin + ": has no effect without vm.heap.percent");
    }
    return warnings;
}

}  // namespace pack
