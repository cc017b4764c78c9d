/*
 * Produces warnings, not errors, for vm.options and app.arguments whose effect depends on where
 * and by whom the launcher is started. vm.options is split into words as quoted text would be, and
 * each -include-options file name is tested for being absolute or led by a variable. Both keys are
 * also scanned for ${NAME} references to variables other than the launcher's own. Each warning
 * begins with the value's configured origin, or with the key name when none is recorded.
 */
#include "checks/OptionWarnings.h"

#include <set>

#include "catalogue/Catalogue.h"

namespace pack {

namespace {

std::string originOf(const PackPlan& plan, int32_t key, const char* name) {
    auto found = plan.narrowOrigins.find(key);
    return found != plan.narrowOrigins.end() ? found->second : name;
}

// Blank-separated words; a quoted part belongs to its word and loses its quotes.
std::vector<std::string> words(const std::string& text) {
    // Only a blank separates words, not a tab. Example: -include-options "my opts.txt" gives two
    // words, the second being my opts.txt. An empty pair of quotes still makes an empty word,
    // because it sets inWord.
    std::vector<std::string> result;
    std::string word;
    char quote = 0;
    bool inWord = false;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            // Only the same kind of quote closes the part, so a ' inside "..." stays as a
            // character.
            quote = c;
            inWord = true;
        } else if (c == ' ') {
            if (inWord) result.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) result.push_back(word);
    return result;
}

bool beginsWithVariable(const std::string& name) {
    return name.compare(0, 2, "${") == 0 || (!name.empty() && name[0] == '%' && name.find('%', 1) != std::string::npos);
}

bool isAbsolute(const std::string& name, bool windows) {
    if (!windows) return !name.empty() && name[0] == '/';
    return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
           name.compare(0, 2, "\\\\") == 0;
}

// The launcher's own values, which no environment sets: its directory, its temp directory, the separator, the JVM.
bool isLauncherVariable(const std::string& name) {
    // Compared as prefixes, so ZELTO_EXEDIR and launcher:sys.launcherDirectory both count.
    return name.compare(0, 6, "ZELTO_") == 0 || name.compare(0, 10, "TARVELKIN_") == 0 ||
           name.compare(0, 9, "launcher:") == 0;
}

}  // namespace

std::vector<std::string> relativeIncludeWarnings(const PackPlan& plan, bool windows) {
    std::vector<std::string> warnings;
    auto options = plan.narrow.find(key::kVmOptions);
    if (options == plan.narrow.end()) return warnings;
    std::vector<std::string> list = words(options->second);
    // Stopping one word short leaves a following word for the file name, so a final
    // -include-options with nothing after it is ignored. The ++i then steps past the file name, so
    // it is not read as an option.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] != "-include-options") continue;
        const std::string& file = list[++i];
        if (beginsWithVariable(file) || isAbsolute(file, windows)) continue;
        warnings.push_back(originOf(plan, key::kVmOptions, "vm.options") + ": -include-options " + file +
                           ": a relative name is read from the launcher's current directory when it starts (the "
                           "directory the user starts it from, or working.dir), where another user may have put a "
                           "file; write ${ZELTO_EXEDIR}" +
                           file + " for a file beside the launcher, or an absolute name");
    }
    return warnings;
}

std::vector<std::string> variableWarnings(const PackPlan& plan) {
    std::vector<std::string> warnings;
    const std::pair<int32_t, const char*> keys[] = {{key::kVmOptions, "vm.options"},
                                                    {key::kAppArguments, "app.arguments"}};
    for (const auto& [number, name] : keys) {
        auto value = plan.narrow.find(number);
        if (value == plan.narrow.end()) continue;
        // Each key keeps its own seen set, so one variable may be reported once for vm.options and
        // once for app.arguments.
        std::set<std::string> seen;
        // Scanning resumes two characters after each "${". An opening with no closing '}' ends the
        // scan of that value.
        for (size_t at = value->second.find("${"); at != std::string::npos; at = value->second.find("${", at + 2)) {
            size_t end = value->second.find('}', at + 2);
            if (end == std::string::npos) break;
            std::string variable = value->second.substr(at + 2, end - at - 2);
            // Skips "${}", the launcher's own variables and repeats. Example: "${A} ${A} ${B}"
            // gives warnings for A and B only.
            if (variable.empty() || isLauncherVariable(variable) || !seen.insert(variable).second) continue;
            warnings.push_back(originOf(plan, number, name) + ": ${" + variable +
                               "} is expanded before the text is split into " +
                               (number == key::kVmOptions ? "options" : "arguments") +
                               ": a value with blanks becomes several, and whoever sets the variable can add options "
                               "(a value 'x -javaagent:agent.jar' loads an agent); inside double quotes "
                               "(\"...${" +
                               variable + "}\") a value stays one, unless it holds a quotation mark itself");
        }
    }
    return warnings;
}

}  // namespace pack
