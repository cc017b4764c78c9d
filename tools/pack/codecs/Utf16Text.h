// Conversion of configured UTF-8 text into the UTF-16LE bytes the wide table holds.
#pragma once

#include <optional>
#include <string>

namespace pack {

// The UTF-16LE bytes of the text, or nothing when the text is not well-formed UTF-8
// (overlong forms, surrogates, code points past U+10FFFF and cut sequences are refused).
std::optional<std::string> utf8ToUtf16le(const std::string& utf8);

// UTF-16LE bytes as UTF-8; an unpaired surrogate or a lone last byte becomes U+FFFD.
std::string utf16leToUtf8(const std::string& bytes);

}  // namespace pack
