#include "ExitTrap.h"

namespace {

struct ProcessExit {
    int code;
};

}  // namespace

// Every call of platform::exitProcess(int) in the code under test lands here
// (linker option --wrap). An exit outside completesWithoutExit stays uncaught and
// aborts, which the fuzzer reports: no target expects one there.
extern "C" [[noreturn]] void __wrap__ZN8platform11exitProcessEi(int code) { throw ProcessExit{code}; }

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
