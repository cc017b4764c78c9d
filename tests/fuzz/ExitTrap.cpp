#include "ExitTrap.h"

#include "platform/Platform.h"

namespace {

struct ProcessExit {
    int code;
};

}  // namespace

// The fuzz targets' process exit, linked in place of the launcher's own. An exit
// outside completesWithoutExit stays uncaught and aborts, which the fuzzer
// reports: no target expects one there.
namespace platform {

void exitProcess(int code) { throw ProcessExit{code}; }

}  // namespace platform

namespace fuzz {

bool completesWithoutExit(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ProcessExit&) {
        return false;
    }
}

}  // namespace fuzz
