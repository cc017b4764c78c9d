/*
 * Gives the launcher's own path, read once into a function-local static with its separator runs
 * collapsed. The collapsing works on UTF-16 and changes the path only when both conversions carry
 * it without loss.
 */
#include "config/ExePath.h"

#include "platform/Platform.h"

const std::string& exePath() {
    static const std::string path = [] {
        std::string own = platform::ownExecutablePath();
        collapseBackslashes(own);
        return own;
    }();
    return path;
}

void collapseBackslashes(std::string& path) {
    const char16_t separator = static_cast<char16_t>(platform::kPathSeparator);
    std::u16string wide = platform::fileTextToUtf16(path);
    // A path the conversion cannot carry unchanged is left exactly as it is.
    if (platform::utf16ToFileText(wide, nullptr) != path) return;
    std::u16string kept;
    kept.reserve(wide.size());
    for (char16_t c : wide) {
        bool followsSeparator = !kept.empty() && kept.back() == separator;
        // With kKeepsNetworkPrefix, only the second character may repeat the first separator, so
        // four leading backslashes become two.
        bool leadingPair = platform::kKeepsNetworkPrefix && kept.size() == 1;
        if (c == separator && followsSeparator && !leadingPair) continue;
        kept += c;
    }
    bool usedDefault = false;
    std::string back = platform::utf16ToFileText(kept, &usedDefault);
    // A result that needed a default character is dropped, leaving the input unchanged.
    if (!usedDefault) path = back;
}
