/*
 * Converts narrow texts from UTF-8 into the code page the launcher reads them in, and back again.
 * It uses iconv under the name "CP" plus the number, and code page 65001 passes through untouched
 * in both directions. encodeNarrowTexts takes the code page from the plan's codepage setting, or
 * kDefaultCodePage when that is absent or empty. It converts each narrow value in place, naming it
 * in errors by its recorded origin or else by its key's readable name.
 */
#include "CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "KeyNames.h"
#include "PackError.h"

namespace pack {

namespace {

constexpr int kUtf8CodePage = 65001;

// Closes the iconv handle when it leaves scope, including when a PackError is thrown midway. The
// failed-open value (iconv_t)-1 is never closed.
struct Converter {
    iconv_t handle;
    ~Converter() {
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
};

std::string iconvName(int codePage) { return "CP" + std::to_string(codePage); }

// The UTF-8 sequence starting at `at`, for naming it in an error.
std::string characterAt(const std::string& utf8, size_t at) {
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    return utf8.substr(at, end - at);
}

std::string codePoint(const std::string& character) {
    unsigned char lead = static_cast<unsigned char>(character[0]);
    // The lead byte's payload mask shrinks with the sequence length: 0x1F for 2 bytes, 0x0F for 3
    // and 0x07 for 4. For example, E2 82 AC gives 0x2, then 0x82, then 0x20AC, printed as U+20AC.
    uint32_t value = character.size() == 1 ? lead : lead & (0xFF >> (character.size() + 1));
    for (size_t i = 1; i < character.size(); ++i) value = value << 6 | (static_cast<unsigned char>(character[i]) & 0x3F);
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", value);
    return text;
}

// Values the builder filled in itself are named by their key's readable name.
std::string readableName(int32_t key) {
    for (const KeyName& name : keyNames())
        if (name.key == key) return name.name;
    return std::to_string(key);
}

}  // namespace

int planCodePage(const PackPlan& plan) {
    auto found = plan.builder.find("codepage");
    // std::stoi throws a standard exception, not a PackError, on a value that is not a number.
    return found == plan.builder.end() || found->second.empty() ? kDefaultCodePage : std::stoi(found->second);
}

std::string toCodePage(const std::string& utf8, int codePage, const std::string& origin) {
    if (codePage == kUtf8CodePage) return utf8;
    Converter converter{iconv_open(iconvName(codePage).c_str(), "UTF-8")};
    if (converter.handle == reinterpret_cast<iconv_t>(-1))
        throw PackError(origin + ": code page " + std::to_string(codePage) + " is not one the builder knows");
    // Leaves room for four output bytes per input byte, so the text is converted by a single iconv
    // call with no loop.
    std::string out(utf8.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* outAt = &out[0];
    if (iconv(converter.handle, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
        // The offset of the first byte iconv could not convert, found from how much input it left.
        size_t at = utf8.size() - inLeft;
        if (errno != EILSEQ && errno != EINVAL) throw PackError(origin + ": the value cannot be converted");
        std::string character = characterAt(utf8, at);
        // Only a lead byte (11xxxxxx) followed by continuation bytes is reported as a character
        // the code page lacks. A lone ASCII byte or a stray continuation byte is reported as text
        // that is not UTF-8.
        bool validUtf8 = (static_cast<unsigned char>(character[0]) & 0xC0) == 0xC0 && character.size() > 1;
        if (!validUtf8) throw PackError(origin + ": the value is not UTF-8 text");
        throw PackError(origin + ": the character '" + character + "' (" + codePoint(character) +
                        ") cannot be written in code page " + std::to_string(codePage) +
                        "; choose another code page with --codepage or leave the character out");
    }
    // Trims the unused tail of the buffer.
    out.resize(out.size() - outLeft);
    return out;
}

std::string fromCodePage(const std::string& bytes, int codePage) {
    if (codePage == kUtf8CodePage) return bytes;
    Converter converter{iconv_open("UTF-8", iconvName(codePage).c_str())};
    // An unknown code page is not an error in this direction: the bytes come back unchanged.
    if (converter.handle == reinterpret_cast<iconv_t>(-1)) return bytes;
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outAt = buffer;
        size_t outLeft = sizeof buffer;
        // Converts in 256-byte pieces. E2BIG only means the buffer filled, so the loop goes on
        // from where iconv stopped.
        size_t result = iconv(converter.handle, &in, &inLeft, &outAt, &outLeft);
        out.append(buffer, outAt);
        // Any other failure becomes U+FFFD, and the conversion steps past one byte, so a bad byte
        // never stops it.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    return out;
}

void encodeNarrowTexts(PackPlan& plan) {
    int codePage = planCodePage(plan);
    for (auto& [key, value] : plan.narrow) {
        auto origin = plan.narrowOrigins.find(key);
        // An origin recorded for the key takes precedence over the key's readable name.
        std::string where = origin != plan.narrowOrigins.end() ? origin->second : readableName(key);
        value = toCodePage(value, codePage, where);
    }
}

}  // namespace pack
