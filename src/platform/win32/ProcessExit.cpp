// The one way the launcher ends its process. It sits in a file of its own so
// that a program which must outlive a reported fault (a fuzz target) links its
// own definition instead of this one.
#include <windows.h>

#include <cstdio>

#include "platform/Platform.h"

namespace platform {

void exitProcess(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
