/*
 * Carries out the code page conversions with iconv, naming code page N as "CPN". A failed
 * iconv_open reads as an unknown code page.
 */
#include <iconv.h>

#include <cerrno>

#include "codecs/CodePageConversion.h"

namespace pack {

namespace {

// Closes the iconv handle on every return path; (iconv_t)-1 is what iconv_open gives on failure.
struct Converter {
    iconv_t handle;
    ~Converter() {
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
    bool usable() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

std::string iconvName(int codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

Conversion utf8ToCodePage(const std::string& utf8, int codePage, std::string& out, size_t& failedAt) {
    Converter converter{iconv_open(iconvName(codePage).c_str(), "UTF-8")};
    if (!converter.usable()) return Conversion::UnknownCodePage;
    // Allows four output bytes per input byte plus four, then trims the buffer to what iconv
    // wrote.
    out.assign(utf8.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* outAt = &out[0];
    if (iconv(converter.handle, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
        // The number of input bytes consumed before the stop locates the failing character.
        failedAt = utf8.size() - inLeft;
        return errno == EILSEQ || errno == EINVAL ? Conversion::Unconvertible : Conversion::NotUtf8;
    }
    out.resize(out.size() - outLeft);
    return Conversion::Done;
}

std::string codePageToUtf8(const std::string& bytes, int codePage) {
    Converter converter{iconv_open("UTF-8", iconvName(codePage).c_str())};
    if (!converter.usable()) return bytes;
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outAt = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(converter.handle, &in, &inLeft, &outAt, &outLeft);
        out.append(buffer, outAt);
        // E2BIG only means the buffer is full, so the loop drains it and goes on. Any other error
        // puts U+FFFD and skips one input byte.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    return out;
}

}  // namespace pack
