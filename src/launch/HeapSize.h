// The maximum heap sized to the machine: a share of the memory the process may
// use, between a floor and a ceiling.
#pragma once

#include <cstdint>
#include <string>

struct HeapShare {
    uint64_t percent = 0;    // 0: no share configured
    uint64_t floorMb = 0;    // 0: none
    uint64_t ceilingMb = 0;  // 0: none
};

// The maximum heap in MB for `memoryBytes` of memory (0 when unknown): the share, raised to the floor, then lowered
// to the ceiling, so the ceiling wins when the two cross. 0 means no option.
uint64_t maxHeapMegabytes(uint64_t memoryBytes, const HeapShare& share);

// "-Xmx<N>m" from the configured share and the memory the platform reports, with a log line of the figures used;
// empty when no share is configured or nothing comes of it.
std::string heapSizeOption();
