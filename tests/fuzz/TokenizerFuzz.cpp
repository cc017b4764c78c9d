// Both tokenizers: the UTF-16 command line (the input's bytes taken in pairs,
// low byte first) and the 8-bit option text (the input as it is). Each is
// compared with a plain character-by-character reading of the splitting rule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExitTrap.h"
#include "FreshRunState.h"
#include "FuzzCheck.h"
#include "platform/Platform.h"
#include "report/Messages.h"
#include "text/Tokenizer.h"

namespace {

bool isQuote(char16_t c) { return c == u'"' || c == u'\''; }

// Blanks separate; a quote opens a stretch that ends at the next quote of its
// kind and ends the token; text before the quote belongs to it. False for a
// quote without partner.
bool referenceSplit(const std::u16string& text, LaunchArgs& tokens) {
    size_t p = 0;
    while (p < text.size()) {
        if (text[p] == u' ') {
            ++p;
            continue;
        }
        std::u16string token;
        while (p < text.size() && text[p] != u' ' && !isQuote(text[p])) token += text[p++];
        if (p < text.size() && isQuote(text[p])) {
            size_t close = text.find(text[p], p + 1);
            if (close == std::u16string::npos) return false;
            token += text.substr(p + 1, close - p - 1);
            p = close + 1;
        }
        tokens.push_back(token);
    }
    return true;
}

void checkWide(const std::u16string& text) {
    LaunchArgs expected;
    bool closed = referenceSplit(text, expected);
    LaunchArgs split;
    FUZZ_CHECK(splitArguments(text, split) == closed);
    if (closed) FUZZ_CHECK(split == expected);
    LaunchArgs tokens;
    FUZZ_CHECK(fuzz::completesWithoutExit([&] { tokenizeCommandLine(text, tokens); }) == closed);
    if (closed) FUZZ_CHECK(tokens == expected);
}

void checkNarrow(const std::string& text) {
    LaunchArgs wide;
    bool closed = referenceSplit(platform::ansiToUtf16(text), wide);
    NarrowArgs tokens;
    FUZZ_CHECK(fuzz::completesWithoutExit([&] { tokenizeNarrow(text, tokens); }) == closed);
    if (!closed) return;
    FUZZ_CHECK(tokens.size() == wide.size());
    for (size_t i = 0; i < tokens.size(); ++i) FUZZ_CHECK(tokens[i] == platform::utf16ToAnsi(wide[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::FreshRunState fresh;
    setQuietMode();  // message 1007 goes to standard error, never to a dialog
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::u16string wide(size / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    checkWide(wide);
    checkNarrow(bytes);
    return 0;
}
