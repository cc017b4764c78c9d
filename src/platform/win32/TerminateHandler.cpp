// What an exception that nothing caught prints before the process aborts. Linked into the Windows launcher
// itself, it replaces the C++ runtime's default handler, whose name demangler alone is a tenth of the file.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static bool terminating = false;
    if (!terminating) {
        terminating = true;
        std::exception_ptr pending = std::current_exception();
        if (pending) {
            try {
                std::rethrow_exception(pending);
            } catch (const std::exception& e) {
                std::fputs("terminate called after throwing an exception\n  what():  ", stderr);
                std::fputs(e.what(), stderr);
                std::fputs("\n", stderr);
            } catch (...) {
                std::fputs("terminate called after throwing an exception\n", stderr);
            }
        } else {
            std::fputs("terminate called without an active exception\n", stderr);
        }
    }
    std::abort();
}

}  // namespace __gnu_cxx
