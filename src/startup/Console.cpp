/*
 * Gives the process a console by joining the parent's or allocating a new one.
 */
#include "startup/Console.h"

#include "platform/PlatformUi.h"

bool acquireConsole() {
    uint32_t result = platform::attachParentConsole();
    // A zero result and an access-denied result both count as success without allocating.
    if (result == 0 || result == platform::kAccessDenied) return true;
    return platform::allocateConsole();
}
