#include "instance/InstancePid.h"

#include "platform/Platform.h"
#include "platform/PlatformRegistry.h"

namespace {

const char kPidsKey[] = "SOFTWARE\\quillmarsh\\zelto\\pids";

std::string littleEndian(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

void recordInstancePid(const std::string& pathKey) {
    platform::ScopedRegistryKey key(platform::createRegistryKey(platform::RegistryRoot::CurrentUser, kPidsKey));
    if (!key) return;
    platform::writeRegistryValue(key.get(), pathKey, platform::kRegistryDword,
                                 littleEndian(platform::currentProcessId()));
}

uint32_t readInstancePid(const std::string& pathKey) {
    platform::ScopedRegistryKey key(platform::openRegistryKey(platform::RegistryRoot::CurrentUser, kPidsKey));
    std::string data;
    // Whatever the value's type, only exactly four bytes make an id.
    if (!key || !platform::readRegistryValue(key.get(), pathKey, 4, data, nullptr) || data.size() != 4) return 0;
    uint32_t pid = 0;
    for (int i = 3; i >= 0; --i) pid = (pid << 8) | static_cast<unsigned char>(data[i]);
    return pid;
}
