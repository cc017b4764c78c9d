/*
 * Keeps the first start's process id as a four-byte DWORD value, named by the path key, under a
 * per-user registry key. Reading it back treats any value that is not exactly four bytes, or a
 * missing key, as no id (0).
 */
#include "instance/InstancePid.h"

#include "platform/Platform.h"
#include "platform/PlatformRegistry.h"
#include "text/LittleEndian.h"

namespace {

const char kPidsKey[] = "SOFTWARE\\quillmarsh\\zelto\\pids";

}  // namespace

void recordInstancePid(const std::string& pathKey) {
    platform::ScopedRegistryKey key(platform::createRegistryKey(platform::RegistryRoot::CurrentUser, kPidsKey));
    if (!key) return;
    platform::writeRegistryValue(key.get(), pathKey, platform::kRegistryDword,
                                 littleEndianBytes(platform::currentProcessId(), 4));
}

uint32_t readInstancePid(const std::string& pathKey) {
    platform::ScopedRegistryKey key(platform::openRegistryKey(platform::RegistryRoot::CurrentUser, kPidsKey));
    std::string data;
    // Whatever the value's type, only exactly four bytes make an id.
    if (!key || !platform::readRegistryValue(key.get(), pathKey, 4, data, nullptr) || data.size() != 4) return 0;
    // The bytes are read low byte first, the order recordInstancePid wrote them in.
    return static_cast<uint32_t>(fromLittleEndian(data));
}
