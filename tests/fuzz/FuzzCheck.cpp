#include "FuzzCheck.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Through the sanitizer's report stream: the fuzzer may have closed standard error.
void checkFailed(const char* condition, const char* file, int line) {
    char text[1024];
    std::snprintf(text, sizeof text, "fuzz check failed: %s at %s:%d", condition, file, line);
    __sanitizer_report_error_summary(text);
    std::abort();
}

}  // namespace fuzz
