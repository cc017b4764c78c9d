// Numbers as little-endian bytes, the order of every binary value the launcher
// writes (registry numbers, file stamps, UTF-16 files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The lowest `width` bytes of `value`, lowest first.
std::string littleEndianBytes(uint64_t value, size_t width);
// The number whose bytes, lowest first, are `bytes` (at most eight).
uint64_t fromLittleEndian(const std::string& bytes);
