// Chunked copying between streams, so templates and payloads of any size never sit whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace pack {

constexpr size_t kCopyChunkSize = size_t{1} << 20;

// Copies exactly `count` bytes, each XORed with `mask`. Throws PackError naming `source` when the input ends
// early or the output fails.
void copyBytes(std::istream& in, std::ostream& out, int64_t count, uint8_t mask, const std::string& source);

}  // namespace pack
