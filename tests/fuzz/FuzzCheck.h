// A property every input must keep. A broken one aborts, so the fuzzer keeps the input.
#pragma once

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : fuzz::checkFailed(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

}  // namespace fuzz
