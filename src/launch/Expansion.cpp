/*
 * Substitutes variable tokens in a configured text in place. The fixed launcher variables from the
 * catalogue table are turned once into a static list of token and meaning pairs and replaced
 * first. Then every environment entry's "${NAME}" token is replaced, as spelled and upper-cased.
 * replaceAll resumes its search after each inserted value, so a value is not rescanned by the same
 * call, though later passes over the text do see it.
 */
#include "launch/Expansion.h"

#include <vector>

#include "catalogue/ExpansionVariables.h"
#include "config/RunFacts.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"

namespace {

using expansion::Stands;

struct FixedVariable {
    std::string name;
    Stands value;
};

// Every "%NAME%" form first, then every "${NAME}" form, as the catalogue's table orders them.
std::vector<FixedVariable> fixedVariables() {
    std::vector<FixedVariable> variables;
    for (const expansion::Variable& variable : expansion::kVariables)
        if (variable.alsoPercentForm) variables.push_back({std::string("%") + variable.name + "%", variable.value});
    for (const expansion::Variable& variable : expansion::kVariables)
        variables.push_back({std::string("${") + variable.name + "}", variable.value});
    return variables;
}

std::string valueOf(Stands value) {
    switch (value) {
        case Stands::LauncherDirectory:
            return resolveAppPath("");
        case Stands::TempDirectory:
            return launcherTempDirectory();
        case Stands::PathListSeparator:
            return std::string(1, platform::kPathListSeparator);
        case Stands::JvmHome:
            return getJvmHome();
    }
    // Reached only for a value outside the enumerators; such a token expands to nothing.
    return {};
}

std::string upperCaseLetters(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void replaceAll(std::string& text, const std::string& name, const std::string& value) {
    // An empty name would match at every position, and with an empty value the search would never
    // advance.
    if (name.empty()) return;
    size_t from = 0;
    // Example: in "a%X%b" with name "%X%" and value "%X%", the match at 1 is replaced, the search
    // resumes at 4, and the loop ends.
    for (size_t at; (at = text.find(name, from)) != std::string::npos; from = at + value.size()) {
        text.replace(at, name.size(), value);
        logDebug("expanding %s to %s in %s.", name.c_str(), value.c_str(), text.c_str());
    }
}

void expandVariables(std::string& text) {
    // Built on the first call only; function-local static initialisation is thread-safe.
    static const std::vector<FixedVariable> kFixedVariables = fixedVariables();
    for (const FixedVariable& variable : kFixedVariables) {
        // The search comes first so that a variable's value is computed only for tokens the text
        // holds.
        if (text.find(variable.name) != std::string::npos) replaceAll(text, variable.name, valueOf(variable.value));
    }
    for (const std::string& entry : platform::environmentEntries()) {
        size_t equals = entry.find('=');
        // An entry without '=' names no variable and is skipped.
        if (equals == std::string::npos) continue;
        // Example: the entry "Path=C:\x" gives "${Path}" here and "${PATH}" below, both replaced
        // by "C:\x".
        std::string token = "${" + entry.substr(0, equals) + "}";
        std::string value = entry.substr(equals + 1);
        replaceAll(text, token, value);
        // An upper-case name would otherwise be searched twice, and a value that
        // holds its own token inserted twice.
        std::string upper = upperCaseLetters(token);
        if (upper != token) replaceAll(text, upper, value);
    }
}
