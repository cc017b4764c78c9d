/*
 * Checks the names that key::kIncludedFileNames gives the included files before they are packed.
 * Each ';'-separated name must be a single plain file name. For a Windows launcher, a name also
 * must not be a device name, must not end in a dot or blank, and must stay unique when ASCII case
 * is ignored. The first bad or repeated name throws a PackError that gives the reason.
 */
#include "IncludedNames.h"

#include <set>

#include "PackConfig.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"

namespace pack {

namespace {

// Only ASCII a-z are raised; every other byte, including those of UTF-8 sequences, is kept as it
// is.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name a device whatever extension follows and whatever blanks precede it.
bool isDeviceName(const std::string& name) {
    // With no dot, find returns npos and substr takes the whole name. For 'com3 .txt' the stem is
    // 'COM3 ', which becomes 'COM3' once the blank is trimmed, so it is a device.
    std::string stem = upper(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

// Why `name` cannot be stored, or empty when it can.
std::string problemWith(const std::string& name, bool windows) {
    if (name.empty() || name == "." || name == "..") return "it is not a file name";
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':') return std::string("it holds '") + c + "'";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "it holds a control character";
    }
    if (!windows) return "";
    if (isDeviceName(name)) return "it is a Windows device name";
    if (name.back() == '.' || name.back() == ' ') return "Windows drops a trailing dot or blank";
    return "";
}

// Every ';' yields a following element, so 'a;' gives ['a', ''] and '' gives [''], and problemWith
// then rejects the empty name.
std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> list;
    for (size_t start = 0;;) {
        size_t end = names.find(';', start);
        list.push_back(names.substr(start, end - start));
        if (end == std::string::npos) return list;
        start = end + 1;
    }
}

}  // namespace

void checkIncludedNames(const PackPlan& plan, bool windows) {
    auto names = plan.narrow.find(key::kIncludedFileNames);
    // With no key there is nothing to check. An empty list is accepted only when there are no
    // files; otherwise its single empty name is rejected below.
    if (names == plan.narrow.end() || (names->second.empty() && plan.files.empty())) return;
    std::set<std::string> seen;
    for (const std::string& name : splitNames(names->second)) {
        std::string problem = problemWith(name, windows);
        if (!problem.empty()) throw PackError("included file name '" + name + "' cannot be used: " + problem);
        // On Windows names are compared upper-cased, so 'Readme' and 'README' collide.
        if (!seen.insert(windows ? upper(name) : name).second)
            throw PackError("two included files have the name '" + name + "'" +
                            (windows ? " (Windows does not tell upper from lower case)" : "") +
                            ": one would replace the other; give them different names in files.names");
    }
}

}  // namespace pack
