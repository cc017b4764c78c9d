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

std::string fromUtf16(UINT codePage, const std::u16string& text, bool* usedDefault) {
    if (usedDefault) *usedDefault = false;
    if (text.empty()) return {};
    std::wstring wide(text.begin(), text.end());
    BOOL defaulted = FALSE;
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, "?",
                                &defaulted);
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &narrow[0], n, "?",
                        &defaulted);
    if (usedDefault) *usedDefault = defaulted != FALSE;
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
