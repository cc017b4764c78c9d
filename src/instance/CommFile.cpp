#include "instance/CommFile.h"

#include "platform/Platform.h"
#include "platform/PlatformFile.h"
#include "runtime/LittleEndian.h"

std::string commFileBytes(const std::u16string& tail) {
    std::string bytes;
    bytes.reserve(2 * (tail.size() + 1));
    for (char16_t unit : tail + u'\n') bytes += littleEndianBytes(unit, 2);
    return bytes;
}

CommFileResult writeCommFile(const std::string& path, const std::u16string& tail, uint32_t& error) {
    switch (platform::writeNewFile(path, commFileBytes(tail), error)) {
        case platform::NewFileResult::Written:
            return CommFileResult::Written;
        case platform::NewFileResult::NotCreated:
            return CommFileResult::NotCreated;
        default:
            return CommFileResult::NotWritten;
    }
}
