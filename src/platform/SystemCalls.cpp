// The table of replaceable operations and the forwarders that go through it.
#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformMemory.h"

namespace platform {

// Each platform's own implementations (ChildProcess.cpp, Memory.cpp, CacheDirectory.cpp, Registry.cpp).
uint32_t systemWaitForChild(ChildProcess& child, uint32_t milliseconds);
uint64_t systemPhysicalMemoryBytes();
bool systemRenamePath(const std::string& from, const std::string& to);
RegistryStoreRoot systemRegistryStoreRoot(RegistryRoot root);

namespace {

const SystemCalls kOriginal = {systemWaitForChild, systemPhysicalMemoryBytes, systemRenamePath,
                               systemRegistryStoreRoot};

SystemCalls current = kOriginal;

}  // namespace

SystemCalls& systemCalls() { return current; }

const SystemCalls& originalSystemCalls() { return kOriginal; }

void restoreSystemCalls() { current = kOriginal; }

uint32_t waitForChild(ChildProcess& child, uint32_t milliseconds) { return current.waitForChild(child, milliseconds); }

uint64_t physicalMemoryBytes() { return current.physicalMemoryBytes(); }

bool renamePath(const std::string& from, const std::string& to) { return current.renamePath(from, to); }

}  // namespace platform
