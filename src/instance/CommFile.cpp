#include "instance/CommFile.h"

#include "platform/Platform.h"
#include "platform/PlatformFile.h"

std::string commFileBytes(const std::u16string& tail) {
    std::string bytes;
    bytes.reserve(2 * (tail.size() + 1));
    for (char16_t unit : tail + u'\n') {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

CommFileResult writeCommFile(const std::string& path, const std::u16string& tail, uint32_t& error) {
    platform::FileHandle file = platform::createNewFile(path);
    if (file == platform::kNoFile) {
        error = platform::lastErrorCode();
        return CommFileResult::NotCreated;
    }
    std::string bytes = commFileBytes(tail);
    int64_t written = platform::writeFile(file, bytes.data(), bytes.size());
    error = platform::lastErrorCode();
    platform::closeFile(file);
    return written == static_cast<int64_t>(bytes.size()) ? CommFileResult::Written : CommFileResult::NotWritten;
}
