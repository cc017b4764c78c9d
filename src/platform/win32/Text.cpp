// Code-page conversions on Windows.
#include <windows.h>

#include "platform/Platform.h"

namespace platform {
namespace {

UINT fileCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

std::u16string toUtf16(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return std::u16string(wide.begin(), wide.end());
}

// The code page a CP_ACP or CP_OEMCP stands for: users can set either to UTF-8.
UINT actualCodePage(UINT codePage) {
    if (codePage == CP_ACP) return GetACP();
    if (codePage == CP_OEMCP) return GetOEMCP();
    return codePage;
}

// UTF-8 takes no default character (Windows then fails the call): a character it
// cannot encode, an unpaired surrogate, fails the strict call instead and is
// replaced by U+FFFD. Any failure on a non-empty text counts as a loss.
std::string fromUtf16(UINT codePage, const std::u16string& text, bool* usedDefault) {
    if (usedDefault) *usedDefault = false;
    if (text.empty()) return {};
    std::wstring wide(text.begin(), text.end());
    int length = static_cast<int>(wide.size());
    UINT actual = actualCodePage(codePage);
    bool utf8 = actual == CP_UTF8;
    BOOL defaulted = FALSE;
    DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : 0;
    const char* defaultChar = utf8 ? nullptr : "?";
    BOOL* defaultedOut = utf8 ? nullptr : &defaulted;
    int n = WideCharToMultiByte(actual, flags, wide.data(), length, nullptr, 0, defaultChar, defaultedOut);
    if (n == 0 && utf8) {
        flags = 0;
        defaulted = TRUE;
        n = WideCharToMultiByte(actual, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    }
    std::string narrow(static_cast<size_t>(n), '\0');
    if (n > 0) WideCharToMultiByte(actual, flags, wide.data(), length, &narrow[0], n, defaultChar, defaultedOut);
    if (usedDefault) *usedDefault = defaulted != FALSE || n == 0;
    return narrow;
}

}  // namespace

std::u16string fileTextToUtf16(const std::string& text) { return toUtf16(fileCodePage(), text); }

std::string utf16ToFileText(const std::u16string& text, bool* usedDefault) {
    return fromUtf16(fileCodePage(), text, usedDefault);
}

std::u16string ansiToUtf16(const std::string& text) { return toUtf16(CP_ACP, text); }

std::string utf16ToAnsi(const std::u16string& text) { return fromUtf16(CP_ACP, text, nullptr); }

}  // namespace platform
