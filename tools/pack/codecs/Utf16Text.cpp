/*
 * Converts between UTF-8 and UTF-16LE by hand. The forward path decodes strictly and refuses the
 * whole text on any bad sequence. The reverse path decodes leniently, putting U+FFFD for each
 * unpaired surrogate or odd trailing byte. Both work one code point at a time, using surrogate
 * pairs above U+FFFF.
 */
#include "codecs/Utf16Text.h"

#include <cstdint>

namespace pack {

namespace {

struct Decoded {
    uint32_t codePoint;
    size_t length;
};

// Lead byte -> sequence length and the smallest code point that needs that length.
bool sequenceShape(uint8_t lead, size_t& length, uint32_t& minimum, uint32_t& bits) {
    if (lead < 0x80) {
        length = 1;
        minimum = 0;
        // `bits` carries the lead byte's payload, which decodeAt extends by six bits per
        // continuation byte.
        bits = lead;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        bits = lead & 0x1F;
        return true;
    }
    if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        bits = lead & 0x0F;
        return true;
    }
    if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        bits = lead & 0x07;
        return true;
    }
    return false;
}

std::optional<Decoded> decodeAt(const std::string& text, size_t at) {
    size_t length;
    uint32_t minimum, codePoint;
    if (!sequenceShape(static_cast<uint8_t>(text[at]), length, minimum, codePoint)) return std::nullopt;
    // `at` is below the size, so this subtraction cannot wrap; a sequence cut off at the end is
    // refused.
    if (length > text.size() - at) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        uint8_t next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The minimum refuses overlong forms (C0 80 decodes to 0, below 0x80); F4 90 80 80 decodes to
    // 0x110000, past the limit.
    if (codePoint < minimum || surrogate || codePoint > 0x10FFFF) return std::nullopt;
    return Decoded{codePoint, length};
}

void appendUnit(std::string& out, uint32_t unit) {
    // Writes the low byte first, as UTF-16LE requires.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

std::optional<std::string> utf8ToUtf16le(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (size_t at = 0; at < utf8.size();) {
        std::optional<Decoded> decoded = decodeAt(utf8, at);
        if (!decoded) return std::nullopt;
        uint32_t codePoint = decoded->codePoint;
        if (codePoint >= 0x10000) {
            // For U+1F600, 0xF600 is left; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF =
            // 0x200 gives 0xDE00.
            codePoint -= 0x10000;
            appendUnit(out, 0xD800 | (codePoint >> 10));
            appendUnit(out, 0xDC00 | (codePoint & 0x3FF));
        } else {
            appendUnit(out, codePoint);
        }
        at += decoded->length;
    }
    return out;
}

namespace {

void appendUtf8(std::string& out, uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::string utf16leToUtf8(const std::string& bytes) {
    auto unit = [&bytes](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                 << 8);
    };
    std::string out;
    size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        uint32_t point = unit(at);
        bool high = point >= 0xD800 && point < 0xDC00;
        // The test at + 3 < size makes sure both bytes of the next unit exist before it is read as
        // the low half.
        if (high && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (point >= 0xD800 && point < 0xE000) {
            point = 0xFFFD;
        }
        appendUtf8(out, point);
    }
    // After the loop, `at` is short of the size only when one odd byte is left over.
    if (at < bytes.size()) appendUtf8(out, 0xFFFD);
    return out;
}

}  // namespace pack
