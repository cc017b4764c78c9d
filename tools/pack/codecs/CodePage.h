// The 8-bit texts of a Windows launcher: the launcher reads them in the system's ANSI code page, so the builder
// writes them in the code page the product is meant for.
#pragma once

#include <string>

namespace pack {

constexpr int kDefaultCodePage = 1252;

// `utf8` in Windows code page `codePage`. Throws PackError "ORIGIN: ..." naming the first character the code page
// cannot hold, or the code page when the builder does not know it.
std::string toCodePage(const std::string& utf8, int codePage, const std::string& origin);

// `bytes` of code page `codePage` as UTF-8; characters the code page leaves undefined become U+FFFD.
std::string fromCodePage(const std::string& bytes, int codePage);

}  // namespace pack
