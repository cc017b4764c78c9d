/*
 * Checks key 2003's ';'-separated names one at a time, in the form the launcher will read them:
 * after conversion to the plan's code page for Windows, as given otherwise. The first unusable
 * name throws a PackError, and so does the first repeated name. On Windows, repeats are found with
 * ASCII letter case ignored.
 */
#include "checks/IncludedNames.h"

#include <set>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "catalogue/IncludedFileName.h"
#include "checks/NarrowTexts.h"
#include "codecs/CodePage.h"
#include "input/PackConfig.h"

namespace pack {

namespace {

// Only ASCII letters are folded. Other bytes, such as code-page letters, keep their case, so names
// differing only in those letters count as distinct.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Empty pieces are kept so that problemWith sees them. "a;;b" gives three names with an empty
// middle one, and "" gives one empty name.
std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> list;
    for (size_t start = 0;;) {
        size_t end = names.find(';', start);
        list.push_back(names.substr(start, end - start));
        if (end == std::string::npos) return list;
        start = end + 1;
    }
}

// The names as a Windows launcher reads them: in the product's code page, where a character may become another
// (U+00A5 YEN SIGN is the byte of '\' in code page 932). Empty when the code page cannot hold them: writing the
// block reports that with its origin.
std::vector<std::string> namesInCodePage(const PackPlan& plan, const std::string& names) {
    // The conversion errors are swallowed here because writing the block reports the same failure
    // later, together with its origin.
    int codePage = planCodePage(plan);
    try {
        return splitNames(toCodePage(names, codePage, "files.names"));
    } catch (const PackError&) {
        return {};
    }
}

}  // namespace

void checkIncludedNames(const PackPlan& plan, bool windows) {
    auto names = plan.narrow.find(key::kIncludedFileNames);
    // Returns early only when the names are empty and there are no files. Empty names with files
    // still go through the checks as one empty name.
    if (names == plan.narrow.end() || (names->second.empty() && plan.files.empty())) return;
    std::vector<std::string> given = splitNames(names->second);
    // An empty `stored` means the code page could not hold the names. Every later step then falls
    // back to the given names.
    std::vector<std::string> stored = windows ? namesInCodePage(plan, names->second) : given;
    // Splitting after the conversion can give more pieces than splitting before it. For example,
    // two given names become three if the code page maps a character to ';'.
    if (!stored.empty() && stored.size() != given.size())
        throw PackError("included file names '" + names->second + "': code page " + std::to_string(planCodePage(plan)) +
                        " turns a character into ';', which splits a name");
    std::set<std::string> seen;
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& name = given[i];
        std::string problem = included_names::problemWith(stored.empty() ? name : stored[i], windows);
        // The note is added only when the conversion changed the name. It explains why a name that
        // looks valid as typed is refused.
        if (!problem.empty() && !stored.empty() && stored[i] != name)
            problem += " (as code page " + std::to_string(planCodePage(plan)) + " writes it, which the launcher reads)";
        if (!problem.empty()) throw PackError("included file name '" + name + "' cannot be used: " + problem);
        // On Windows the set holds the converted, upper-cased form. Two given names that the code
        // page maps to the same bytes therefore clash too, and the message quotes the later one as
        // given.
        if (!seen.insert(windows ? upper(stored.empty() ? name : stored[i]) : name).second)
            throw PackError("two included files have the name '" + name + "'" +
                            (windows ? " (Windows does not tell upper from lower case)" : "") +
                            ": one would replace the other; give them different names in files.names");
    }
}

}  // namespace pack
