// The host's conversion between UTF-8 and a Windows code page (iconv on Linux, the Windows functions on Windows).
#pragma once

#include <cstddef>
#include <string>

namespace pack {

enum class Conversion { Done, UnknownCodePage, NotUtf8, Unconvertible };

// On Unconvertible or NotUtf8, `failedAt` is the byte offset in `utf8` of the character that stopped it.
Conversion utf8ToCodePage(const std::string& utf8, int codePage, std::string& out, size_t& failedAt);

// Bytes the code page leaves undefined become U+FFFD; an unknown code page gives the bytes unchanged.
std::string codePageToUtf8(const std::string& bytes, int codePage);

}  // namespace pack
