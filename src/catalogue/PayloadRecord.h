// The form of an included file's record in the data block (its size as an int64, then its bytes), shared by the
// builder that writes it, the launcher that extracts it and the tests that read it back.
#pragma once

#include <cstdint>

namespace block {

// Every byte of an included file is stored XORed with this.
constexpr uint8_t kPayloadMask = 0x88;

}  // namespace block
