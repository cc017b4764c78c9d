// Little-endian fields inside an in-memory file image, with bounds checks that turn a lying header into a PackError.
#pragma once

#include <cstdint>
#include <string>

namespace pack {

// The `width`-byte little-endian value at `offset`; throws PackError naming `what` when it lies past the end.
uint64_t getLe(const std::string& bytes, uint64_t offset, int width, const std::string& what);
// Writes `value` at `offset`, growing `bytes` when needed.
void putLe(std::string& bytes, uint64_t offset, uint64_t value, int width);
// Appends `value`.
void appendLe(std::string& bytes, uint64_t value, int width);
// Appends zero bytes until the size is a multiple of `alignment` (a power of two or any positive number).
void padTo(std::string& bytes, uint64_t alignment);
uint64_t alignUp(uint64_t value, uint64_t alignment);
// The `count` bytes at `offset`; throws PackError naming `what` when they do not all exist.
std::string slice(const std::string& bytes, uint64_t offset, uint64_t count, const std::string& what);

}  // namespace pack
