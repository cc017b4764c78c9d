#include "startup/Console.h"

#include "platform/PlatformUi.h"

namespace {
constexpr uint32_t kAlreadyHasConsole = 5;  // ERROR_ACCESS_DENIED
}

bool acquireConsole() {
    uint32_t result = platform::attachParentConsole();
    if (result == 0 || result == kAlreadyHasConsole) return true;
    return platform::allocateConsole();
}
