/*
 * Carries out the code page conversions with the Windows wide-character functions. Text going
 * towards the code page passes through UTF-16 one character at a time, so that the first character
 * the code page cannot hold is located.
 */
#include <windows.h>

#include "codecs/CodePageConversion.h"

namespace pack {

namespace {

std::wstring wide(const std::string& utf8) {
    // With MB_ERR_INVALID_CHARS, malformed input gives a length of 0, so the result is empty and
    // the caller reports NotUtf8.
    int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &text[0],
                            length);
    return text;
}

// The UTF-8 length of the sequence that starts with `lead`.
size_t sequenceLength(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

}  // namespace

Conversion utf8ToCodePage(const std::string& utf8, int codePage, std::string& out, size_t& failedAt) {
    if (!IsValidCodePage(static_cast<UINT>(codePage))) return Conversion::UnknownCodePage;
    out.clear();
    // Character by character, so the one the code page cannot hold is known.
    for (size_t at = 0; at < utf8.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(utf8[at]));
        // A sequence cut off at the end, or a lead byte that is really a continuation byte, yields
        // an empty string and so NotUtf8.
        std::wstring character = at + length <= utf8.size() ? wide(utf8.substr(at, length)) : L"";
        failedAt = at;
        if (character.empty()) return Conversion::NotUtf8;
        char bytes[8];
        BOOL usedDefault = FALSE;
        // WC_NO_BEST_FIT_CHARS together with usedDefault turns a character that has no exact
        // mapping into Unconvertible, instead of a lookalike or the default character.
        int written =
            WideCharToMultiByte(static_cast<UINT>(codePage), WC_NO_BEST_FIT_CHARS, character.data(),
                                static_cast<int>(character.size()), bytes, sizeof bytes, nullptr, &usedDefault);
        if (written <= 0 || usedDefault) return Conversion::Unconvertible;
        out.append(bytes, static_cast<size_t>(written));
        at += length;
    }
    return Conversion::Done;
}

std::string codePageToUtf8(const std::string& bytes, int codePage) {
    // Empty input returns early, since MultiByteToWideChar fails on a zero length; an unknown code
    // page gives the bytes back unchanged.
    if (!IsValidCodePage(static_cast<UINT>(codePage)) || bytes.empty()) return bytes;
    int length =
        MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &out[0], size, nullptr, nullptr);
    return out;
}

}  // namespace pack
