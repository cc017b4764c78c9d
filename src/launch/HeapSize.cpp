/*
 * Turns the configured heap share, floor and ceiling into a "-Xmx" option for the machine's
 * physical memory. The configured values are read as plain decimal numbers, combined by
 * maxHeapMegabytes, and logged before the option is formed.
 */
#include "launch/HeapSize.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "platform/PlatformMemory.h"
#include "report/Log.h"

namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;

// A configured whole number; 0 for an absent, empty or malformed value (the builder refuses those) or one too large
// to mean anything.
uint64_t configuredNumber(int32_t key) {
    std::string text = getConfigString(key);
    // At most 12 digits keeps stoull within range: 999999999999 fits easily in 64 bits.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoull(text);
}

}  // namespace

uint64_t maxHeapMegabytes(uint64_t memoryBytes, const HeapShare& share) {
    // The division comes first so that the product cannot overflow. Example: 17179869184 bytes is
    // 16384 MB, and 25 percent of that gives 4096.
    uint64_t megabytes = memoryBytes / kMegabyte * share.percent / 100;
    if (share.floorMb != 0 && megabytes < share.floorMb) megabytes = share.floorMb;
    // Example: a floor of 512 and a ceiling of 2048 turn 4096 into 2048.
    if (share.ceilingMb != 0 && megabytes > share.ceilingMb) megabytes = share.ceilingMb;
    return megabytes;
}

std::string heapSizeOption() {
    HeapShare share{configuredNumber(key::kVmHeapPercent), configuredNumber(key::kVmHeapFloor),
                    configuredNumber(key::kVmHeapCeiling)};
    // A share above 100 percent is treated like no share.
    if (share.percent == 0 || share.percent > 100) return {};
    uint64_t memory = platform::physicalMemoryBytes();
    uint64_t megabytes = maxHeapMegabytes(memory, share);
    logDebug("heap: %llu%% of %llu MB memory, floor %llu MB, ceiling %llu MB: %llu MB",
             static_cast<unsigned long long>(share.percent), static_cast<unsigned long long>(memory / kMegabyte),
             static_cast<unsigned long long>(share.floorMb), static_cast<unsigned long long>(share.ceilingMb),
             static_cast<unsigned long long>(megabytes));
    // Unknown memory (0) with no floor ends here, and no option is given.
    if (megabytes == 0) return {};
    return "-Xmx" + std::to_string(megabytes) + "m";
}
