#include "checks/IncludedNames.h"

#include <set>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "catalogue/IncludedFileName.h"
#include "input/PackConfig.h"

namespace pack {

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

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
    if (names == plan.narrow.end() || (names->second.empty() && plan.files.empty())) return;
    std::set<std::string> seen;
    for (const std::string& name : splitNames(names->second)) {
        std::string problem = included_names::problemWith(name, windows);
        if (!problem.empty()) throw PackError("included file name '" + name + "' cannot be used: " + problem);
        if (!seen.insert(windows ? upper(name) : name).second)
            throw PackError("two included files have the name '" + name + "'" +
                            (windows ? " (Windows does not tell upper from lower case)" : "") +
                            ": one would replace the other; give them different names in files.names");
    }
}

}  // namespace pack
