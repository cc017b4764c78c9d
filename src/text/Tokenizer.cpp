/*
 * Splits a UTF-16 command line into arguments at spaces. The text of a single- or double-quoted
 * part joins its token without the quotes. A narrow line is converted to UTF-16, split, and each
 * token converted back.
 */
#include "text/Tokenizer.h"

#include <algorithm>

#include "catalogue/Catalogue.h"
#include "platform/Platform.h"
#include "report/Messages.h"

bool splitArguments(const std::u16string& text, LaunchArgs& args) {
    const size_t none = std::u16string::npos;
    size_t p = 0;
    // The next quote of each kind, looked for again only once passed: a long line
    // without quotes is not searched to its end for every token.
    size_t nextDouble = text.find(u'"'), nextSingle = text.find(u'\'');
    while (p < text.size()) {
        size_t blank = text.find(u' ', p);
        // A run of blanks is skipped one character at a time; only ' ' separates tokens, not tabs.
        if (blank == p) {
            ++p;
            continue;
        }
        if (nextDouble != none && nextDouble < p) nextDouble = text.find(u'"', p);
        if (nextSingle != none && nextSingle < p) nextSingle = text.find(u'\'', p);
        size_t quote = std::min(nextDouble, nextSingle);
        // A blank that comes before any quote ends a plain token.
        if (blank != none && blank < quote) {
            args.push_back(text.substr(p, blank - p));
            p = blank + 1;
            continue;
        }
        if (quote == none) {
            args.push_back(text.substr(p));
            return true;
        }
        // The closing quote must be the same kind as the opening one, so a quote of the other kind
        // inside stays literal.
        size_t close = text.find(text[quote], quote + 1);
        // An unclosed quote fails the whole split, and tokens already pushed stay in args.
        if (close == none) return false;
        args.push_back(text.substr(p, quote - p) + text.substr(quote + 1, close - quote - 1));
        // Text after the closing quote starts the next token, so 'a"b c"d' gives 'ab c' and then
        // 'd'.
        p = close + 1;
        if (p < text.size() && text[p] == u' ') ++p;
    }
    return true;
}

void tokenizeCommandLine(const std::u16string& text, LaunchArgs& args) {
    if (!splitArguments(text, args)) failWithMessage(message::kUnclosedQuote, nullptr);
}

void tokenizeNarrow(const std::string& text, NarrowArgs& args) {
    LaunchArgs wide;
    tokenizeCommandLine(platform::ansiToUtf16(text), wide);
    for (const std::u16string& token : wide) args.push_back(platform::utf16ToAnsi(token));
}
