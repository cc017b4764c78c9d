/*
 * Splits native.library.path the way the launcher does and rejects the first empty or relative
 * entry. The PackError quotes the whole value and its origin. Entries that start with a variable
 * pass.
 */
#include "checks/NativeLibraryPathCheck.h"

#include <vector>

#include "PackError.h"
#include "catalogue/Catalogue.h"

namespace pack {

namespace {

// ':' inside "${...}" belongs to the variable's name ("${launcher:sys.launcherDirectory}").
std::vector<std::string> entriesOf(const std::string& value, bool windows) {
    // Starts with one empty entry, and each separator opens a new one. So "/a;;/b" gives "/a", ""
    // and "/b", and a trailing ';' leaves an empty last entry.
    std::vector<std::string> entries(1);
    bool inVariable = false;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // On Linux, "${launcher:x}" keeps its ':' because the flag is set at "${" and cleared at
        // the next '}'.
        if (c == '$' && i + 1 < value.size() && value[i + 1] == '{') inVariable = true;
        if (c == '}') inVariable = false;
        if (c == ';' || (c == ':' && !windows && !inVariable))
            entries.emplace_back();
        else
            entries.back() += c;
    }
    return entries;
}

bool isAbsolute(const std::string& entry, bool windows) {
    if (!windows) return entry[0] == '/';
    return (entry.size() >= 3 && entry[1] == ':' && (entry[2] == '\\' || entry[2] == '/')) ||
           entry.compare(0, 2, "\\\\") == 0;
}

bool beginsWithVariable(const std::string& entry) {
    // Only reached with a non-empty entry, so entry[0] exists. A %NAME% form needs its closing
    // '%'.
    return entry.compare(0, 2, "${") == 0 || (entry[0] == '%' && entry.find('%', 1) != std::string::npos);
}

}  // namespace

void checkNativeLibraryPath(const PackPlan& plan, bool windows) {
    auto value = plan.narrow.find(key::kNativeLibraryPath);
    if (value == plan.narrow.end() || value->second.empty()) return;
    auto given = plan.narrowOrigins.find(key::kNativeLibraryPath);
    // Without a recorded origin, the key's own name leads the message.
    const std::string origin = given != plan.narrowOrigins.end() ? given->second : "native.library.path";
    for (const std::string& entry : entriesOf(value->second, windows)) {
        std::string problem;
        if (entry.empty())
            problem = "an empty entry";
        else if (!beginsWithVariable(entry) && !isAbsolute(entry, windows))
            problem = "the relative entry '" + entry + "'";
        if (problem.empty()) continue;
        throw PackError(origin + ": " + value->second + ": " + problem +
                        " would make the launcher's loader search the directory the user starts from; give "
                        "absolute directories, or ones below ${ZELTO_EXEDIR} (the launcher's directory), separated "
                        "by ';'");
    }
}

}  // namespace pack
