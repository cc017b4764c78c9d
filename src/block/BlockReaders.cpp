/*
 * Reads little-endian integers and length-prefixed 8-bit and 16-bit strings from a LauncherFile,
 * keeping the position itself so that a failed seek (-1) makes the next read fail. A read that
 * cannot be completed ends the process through failWithText with the reader's fixed text. Integer
 * reads first print the system's error code. String lengths are checked against the bytes left
 * before anything is allocated.
 */
#include "block/BlockReaders.h"

#include <cstdio>
#include <cstring>

#include "catalogue/Catalogue.h"
#include "platform/Platform.h"
#include "report/Messages.h"

namespace {

// Any short read counts as a failure. The position advances only after a full read, so it stays
// the offset of the next byte to be read.
bool readExactly(LauncherFile& file, void* buffer, size_t count) {
    if (file.position < 0) return false;
    int64_t done = platform::readFile(file.handle.get(), buffer, count);
    if (done < 0 || static_cast<uint64_t>(done) < count) return false;
    file.position += done;
    return true;
}

// Fixed-width integers: "error %d" with the system's last error, then the text.
void readNumber(LauncherFile& file, void* value, size_t width, const char* failure) {
    uint8_t bytes[8];
    if (!readExactly(file, bytes, width)) {
        std::printf("error %d\n", static_cast<int>(platform::lastErrorCode()));
        std::fflush(stdout);
        failWithText(failure);
    }
    uint64_t result = 0;
    // The last byte becomes the highest: bytes 01 02 at width 2 give 0x0201, which is 513.
    for (size_t i = width; i-- > 0;) result = (result << 8) | bytes[i];
    std::memcpy(value, &result, width);  // little-endian host
}

// A length that is negative or reaches past the end of the file cannot be read.
bool lengthFits(const LauncherFile& file, int32_t length) {
    // Compares the length with the bytes left instead of adding it to the position, so a large
    // length cannot overflow; with size 100 and position 90, at most 10 bytes fit.
    return length >= 0 && file.position >= 0 && length <= file.size - file.position;
}

}  // namespace

void seekTo(LauncherFile& file, int64_t offset) {
    // A failed seek stores -1, which readExactly and lengthFits both refuse.
    file.position = platform::seekFile(file.handle.get(), offset) ? offset : -1;
}

int64_t readLong(LauncherFile& file) {
    int64_t value;
    readNumber(file, &value, 8, fixed_text::kReadLong);
    return value;
}

int32_t readInt(LauncherFile& file) {
    int32_t value;
    readNumber(file, &value, 4, fixed_text::kReadInt);
    return value;
}

int16_t readShort(LauncherFile& file) {
    int16_t value;
    readNumber(file, &value, 2, fixed_text::kReadShort);
    return value;
}

std::string readString(LauncherFile& file) {
    int32_t length = readInt(file);
    if (!lengthFits(file, length)) failWithText(fixed_text::kReadString);
    std::string text(static_cast<size_t>(length), '\0');
    // The length > 0 guard keeps an empty string from reaching the read at all.
    if (length > 0 && !readExactly(file, &text[0], text.size())) failWithText(fixed_text::kReadString);
    return text;
}

// An odd byte length reads all its bytes; the last, half code unit is dropped.
std::u16string readWString(LauncherFile& file) {
    int32_t length = readInt(file);
    if (!lengthFits(file, length)) failWithText(fixed_text::kReadWideString);
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0 && !readExactly(file, &bytes[0], bytes.size())) failWithText(fixed_text::kReadWideString);
    // Pairs the bytes low byte first: 41 00 gives u'A'. A length of 5 gives 2 code units.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return text;
}
