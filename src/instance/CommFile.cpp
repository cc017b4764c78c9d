/*
 * Encodes the hand-over text as UTF-16 little-endian bytes and writes it as a new file. The
 * platform's result is mapped onto CommFileResult.
 */
#include "instance/CommFile.h"

#include "platform/Platform.h"
#include "platform/PlatformFile.h"
#include "text/LittleEndian.h"

std::string commFileBytes(const std::u16string& tail, const std::u16string& directory) {
    std::u16string text = tail + u'\n';
    if (!directory.empty() && directory.find(u'\n') == std::u16string::npos) text += directory + u'\n';
    std::string bytes;
    bytes.reserve(2 * text.size());
    // Each UTF-16 unit becomes two bytes, low byte first, e.g. u'A' gives 0x41 0x00; a surrogate
    // pair is written as its two units.
    for (char16_t unit : text) bytes += littleEndianBytes(unit, 2);
    return bytes;
}

CommFileResult writeCommFile(const std::string& path, const std::u16string& tail, const std::u16string& directory,
                             uint32_t& error) {
    switch (platform::writeNewFile(path, commFileBytes(tail, directory), error)) {
        case platform::NewFileResult::Written:
            return CommFileResult::Written;
        case platform::NewFileResult::NotCreated:
            return CommFileResult::NotCreated;
        // Any other platform result is reported as NotWritten.
        default:
            return CommFileResult::NotWritten;
    }
}
