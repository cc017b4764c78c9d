// The table of replaceable operations and the forwarders that go through it.
#include "platform/PlatformCalls.h"

namespace platform {

// Each platform's own implementation, in its ChildProcess.cpp.
uint32_t systemWaitForChild(ChildProcess& child, uint32_t milliseconds);

namespace {

const SystemCalls kOriginal = {systemWaitForChild};

SystemCalls current = kOriginal;

}  // namespace

SystemCalls& systemCalls() { return current; }

const SystemCalls& originalSystemCalls() { return kOriginal; }

void restoreSystemCalls() { current = kOriginal; }

uint32_t waitForChild(ChildProcess& child, uint32_t milliseconds) { return current.waitForChild(child, milliseconds); }

}  // namespace platform
