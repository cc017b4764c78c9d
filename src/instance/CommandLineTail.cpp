/*
 * Builds the argument tail handed over to a running instance. Where the platform gives the command
 * line already split, the arguments are re-quoted and joined; elsewhere the raw line is cut after
 * the program name. firstLineFor keeps a tail only if splitting it gives back the same arguments.
 * Failing that it tries the re-joined form, and otherwise gives the empty text.
 */
#include "instance/CommandLineTail.h"

#include "instance/HandOverFile.h"
#include "platform/Platform.h"
#include "text/Tokenizer.h"

std::u16string tailOfCommandLine(const std::u16string& commandLine) {
    size_t start = 0;
    // A quoted program name ends at its closing quote, so spaces inside it do not count; without a
    // closing quote there is no tail.
    if (!commandLine.empty() && commandLine[0] == u'"') {
        start = commandLine.find(u'"', 1);
        if (start == std::u16string::npos) return {};
    }
    size_t space = commandLine.find(u' ', start);
    if (space == std::u16string::npos) return {};
    // Only the spaces after the program are skipped; spacing between later arguments is kept, so
    // "x.exe  -v  f" gives "-v  f".
    size_t rest = commandLine.find_first_not_of(u' ', space);
    return rest == std::u16string::npos ? std::u16string() : commandLine.substr(rest);
}

namespace {

// An argument as the tokenizer gives it back: bare when it can be, otherwise
// in the kind of quote it does not hold. False when it holds both kinds.
bool appendQuoted(std::u16string& tail, const std::u16string& argument) {
    bool doubleQuote = argument.find(u'"') != std::u16string::npos;
    bool singleQuote = argument.find(u'\'') != std::u16string::npos;
    // An argument holding both quote kinds cannot be written by this rule, so the join fails.
    if (doubleQuote && singleQuote) return false;
    if (doubleQuote)
        tail += u"'" + argument + u"'";
    else if (singleQuote || argument.empty() || argument.find(u' ') != std::u16string::npos)
        tail += u"\"" + argument + u"\"";
    else
        tail += argument;
    return true;
}

}  // namespace

bool joinArgumentTail(const std::vector<std::u16string>& arguments, std::u16string& tail, std::u16string& unwritable) {
    tail.clear();
    // Element 0, the program, is skipped. {"x", "a b", "it's"} joins as "\"a b\" \"it's\"".
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) tail += u' ';
        if (!appendQuoted(tail, arguments[i])) {
            // The join stops at the first argument that cannot be written, and tail keeps only
            // what was joined before it.
            unwritable = arguments[i];
            return false;
        }
    }
    return true;
}

bool handOverTail(std::u16string& tail, std::u16string& unwritable) {
    if (platform::kCommandLineIsSplit) return joinArgumentTail(platform::argumentsWide(), tail, unwritable);
    tail = tailOfCommandLine(platform::commandLineWide());
    return true;
}

std::vector<std::u16string> handOverArguments(const std::vector<std::u16string>& launchArgs, bool withholdJSwitches) {
    std::vector<std::u16string> arguments;
    for (size_t i = 1; i < launchArgs.size(); ++i)
        if (!withholdJSwitches || launchArgs[i].rfind(u"-J", 0) != 0) arguments.push_back(launchArgs[i]);
    return arguments;
}

namespace {

bool standsFor(const std::u16string& line, const std::vector<std::u16string>& arguments) {
    std::vector<std::u16string> split;
    // The line must fit on one line, split without error, and give exactly the arguments in the
    // same order.
    return fitsOnOneLine(line) && splitArguments(line, split) && split == arguments;
}

}  // namespace

std::u16string firstLineFor(const std::u16string& tail, const std::vector<std::u16string>& arguments) {
    if (standsFor(tail, arguments)) return tail;
    // joinArgumentTail skips element 0, so an empty first element is put in front to have every
    // argument joined.
    std::vector<std::u16string> named{u""};
    named.insert(named.end(), arguments.begin(), arguments.end());
    std::u16string joined, unwritable;
    if (joinArgumentTail(named, joined, unwritable) && standsFor(joined, arguments)) return joined;
    // An empty result means neither the tail nor the re-joined form splits back into the
    // arguments.
    return {};
}
