#include "checks/VmOptionChecks.h"

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "catalogue/VmOptionForms.h"

namespace pack {

namespace {

// One token of the option text and the bytes it came from.
struct Token {
    std::string text;
    size_t begin;
    size_t end;
};

// The launcher's command-line splitting, on 8-bit text: blanks separate, a quote (" or ') runs to the same quote and
// ends its token. False for a quote that is never closed.
bool splitTokens(const std::string& text, std::vector<Token>& tokens) {
    size_t p = 0;
    while (p < text.size()) {
        size_t blank = text.find(' ', p);
        if (blank == p) {
            ++p;
            continue;
        }
        size_t quote = text.find_first_of("\"'", p);
        if (blank != std::string::npos && blank < quote) {
            tokens.push_back({text.substr(p, blank - p), p, blank});
            p = blank + 1;
            continue;
        }
        if (quote == std::string::npos) {
            tokens.push_back({text.substr(p), p, text.size()});
            return true;
        }
        size_t close = text.find(text[quote], quote + 1);
        if (close == std::string::npos) return false;
        tokens.push_back({text.substr(p, quote - p) + text.substr(quote + 1, close - quote - 1), p, close + 1});
        p = close + 1;
        if (p < text.size() && text[p] == ' ') ++p;
    }
    return true;
}

bool isDirective(const std::string& option) {
    for (const char* directive : {"-include-options ", "-classpath ", "-classpath/p ", "-classpath/a "})
        if (option.rfind(directive, 0) == 0) return true;
    return false;
}

// A variable is expanded at run time, so its value cannot be judged here.
bool holdsVariable(const std::string& option) { return option.find("${") != std::string::npos; }

// The name token joined to its value with '=', replacing the blanks between them; the rest stays as written.
std::string joined(const std::string& text, const Token& name, const Token& value) {
    return text.substr(0, name.end) + "=" + text.substr(value.begin);
}

}  // namespace

std::vector<std::string> checkVmOptions(PackPlan& plan) {
    std::vector<std::string> warnings;
    auto found = plan.narrow.find(key::kVmOptions);
    if (found == plan.narrow.end()) return warnings;
    std::string& text = found->second;
    const std::string origin =
        plan.narrowOrigins.count(key::kVmOptions) ? plan.narrowOrigins.at(key::kVmOptions) : std::string("vm.options");
    std::vector<Token> tokens;
    if (!splitTokens(text, tokens))
        throw PackError(origin + ": " + text + ": a quotation mark is never closed (the launcher would stop)");
    std::vector<size_t> joins;  // the name tokens joined to the token after them
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.text == "-include-options") {
            ++i;  // its file name follows
            continue;
        }
        if (isDirective(token.text) || holdsVariable(token.text)) continue;
        if (vm_option::isClassPathForm(token.text))
            throw PackError(origin + ": '" + token.text +
                            "' cannot be a VM option: the launcher composes the class path itself; give the entries "
                            "with classpath (key 121), and the archives with file");
        bool quotedName = text.compare(token.begin, token.end - token.begin, token.text) != 0;
        if (vm_option::takesSeparateValue(token.text) && !quotedName && i + 1 < tokens.size()) {
            plan.notes.push_back(origin + ": '" + token.text + " " + tokens[i + 1].text + "' joined into '" +
                                 token.text + "=" + tokens[i + 1].text + "', the form the VM reads");
            joins.push_back(i++);
            continue;
        }
        if (!vm_option::isRecognised(token.text))
            warnings.push_back(origin + ": " + vm_option::ignoredWarning(token.text));
    }
    // From the end, so that each join leaves the positions of the earlier tokens as they are.
    for (auto join = joins.rbegin(); join != joins.rend(); ++join)
        text = joined(text, tokens[*join], tokens[*join + 1]);
    return warnings;
}

}  // namespace pack
