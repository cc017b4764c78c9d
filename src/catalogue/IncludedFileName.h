// The rule for the names included files are stored under (key 2003): each
// becomes a file name in the launcher temp directory, so it must stay inside
// that directory and mean a plain file there. The builder refuses a name the
// launcher would refuse, with the same rule.
#pragma once

#include <string>

#include "catalogue/RestartNames.h"

namespace included_names {

// The file that marks a launcher temp directory as in use; the launcher makes it before it extracts.
inline constexpr char kInUseFileName[] = "zelto.lock";

namespace detail {

inline std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Superscript one, two and three, which Windows also takes as port digits: one
// byte in the ANSI code pages of the launcher, two in the builder's UTF-8.
inline bool isSuperscriptDigit(const std::string& text) {
    static const char* const kForms[] = {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
    for (const char* form : kForms)
        if (text == form) return true;
    return false;
}

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9 (and COM/LPT with a
// superscript digit) name a device whatever extension follows and whatever
// blanks come before it.
inline bool isDeviceName(const std::string& name) {
    std::string stem = upper(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
    std::string digit = stem.substr(3);
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || isSuperscriptDigit(digit);
}

}  // namespace detail

// Why `name` cannot be used, or the empty text when it can. `windows`: the
// launcher runs on Windows, which also refuses device names and drops a
// trailing dot or blank.
inline std::string problemWith(const std::string& name, bool windows) {
    if (name.empty() || name == "." || name == "..") return "it is not a file name";
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':') return std::string("it holds '") + c + "'";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "it holds a control character";
    }
    // "...", ".. ": Windows reduces them to "..".
    if (name.find_first_not_of(". ") == std::string::npos && name.find("..") != std::string::npos)
        return "it is made of dots as a parent directory is";
    if (windows ? detail::upper(name) == detail::upper(kInUseFileName) : name == kInUseFileName)
        return "it is the launcher's own in-use file";
    if (windows ? detail::upper(name) == detail::upper(restart_names::kRequestFileName)
                : name == restart_names::kRequestFileName)
        return "it is the launcher's own restart request file";
    if (!windows) return "";
    if (detail::isDeviceName(name)) return "it is a Windows device name";
    if (name.back() == '.' || name.back() == ' ') return "Windows drops a trailing dot or blank";
    return "";
}

}  // namespace included_names
