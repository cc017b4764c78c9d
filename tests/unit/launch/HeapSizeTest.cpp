/*
 * Tests heapSizeOption. It turns the reported physical memory, the percentage under
 * kVmHeapPercent, and an optional floor and ceiling in megabytes into an "-Xmx<N>m" option, or
 * into nothing, and logs how it got the figure. Each case sets the global reportedMemory and
 * installs reportMemory as the platform's memory hook, stores only the keys it fills, and then
 * checks both the option and the log line. A last test reads the machine's real memory figure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LogCapture.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "launch/HeapSize.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformMemory.h"

namespace {

constexpr uint64_t kMb = 1024 * 1024;
constexpr uint64_t kGb = 1024 * kMb;

// Each case sets this, and reportMemory, installed as the hook, returns it.
uint64_t reportedMemory = 0;
uint64_t reportMemory() { return reportedMemory; }

struct HeapCase {
    const char* name;
    uint64_t memory;  // bytes the platform reports; 0: unknown
    const char* percent;
    const char* floor;
    const char* ceiling;
    const char* option;  // expected "-Xmx..." or ""
};

class HeapSize : public ::testing::TestWithParam<HeapCase> {
protected:
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir.path()};
};

TEST_P(HeapSize, TheOptionComesFromTheMemoryTheShareAndTheBounds) {
    const HeapCase& c = GetParam();
    reportedMemory = c.memory;
    platform::systemCalls().physicalMemoryBytes = reportMemory;
    // An empty text stores nothing, so that key stays absent rather than empty.
    for (auto [key, value] : {std::pair{key::kVmHeapPercent, c.percent}, std::pair{key::kVmHeapFloor, c.floor},
                              std::pair{key::kVmHeapCeiling, c.ceiling}})
        if (*value) storeNarrowEntry(key, value);
    EXPECT_EQ(heapSizeOption(), c.option);
    if (*c.option) {
        // A bound that is absent or not a plain number counts as none, and is logged as 0.
        auto logged = [](std::string value) {
            // Values that are empty, longer than 12 characters or not all digits are logged as 0.
            // So both "x" and the 20-digit ceiling show as 0.
            return value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string::npos
                       ? std::string("0")
                       : value;
        };
        std::string floor = logged(c.floor);
        std::string ceiling = logged(c.ceiling);
        // substr(4, size - 5) strips "-Xmx" and the trailing "m". For example, "-Xmx4096m" (9
        // characters) gives substr(4, 4), which is "4096".
        EXPECT_TRUE(log.contains("heap: " + std::string(c.percent) + "% of " + std::to_string(c.memory / kMb) +
                                 " MB memory, floor " + floor + " MB, ceiling " + ceiling +
                                 " MB: " + std::string(c.option).substr(4, std::string(c.option).size() - 5) + " MB"))
            << log.lines().back();
    }
}

// 16 GB at 25% gives 4096 MB. 1000 MB + 12345 bytes at 33% gives 330.004, rounded down to 330. 1
// GB at 25% gives 256, raised to the floor of 512. In the crossed case, 4 GB at 50% gives 2048,
// the floor raises it to 4096, and the ceiling then lowers it to 1024. 1 GB at 10% gives 102.4,
// rounded down to 102.
INSTANTIATE_TEST_SUITE_P(
    Table, HeapSize,
    ::testing::Values(HeapCase{"AQuarterOf16Gb", 16 * kGb, "25", "", "", "-Xmx4096m"},
                      HeapCase{"RoundedDownToWholeMegabytes", 1000 * kMb + 12345, "33", "", "", "-Xmx330m"},
                      HeapCase{"RaisedToTheFloor", 1 * kGb, "25", "512", "", "-Xmx512m"},
                      HeapCase{"LoweredToTheCeiling", 64 * kGb, "50", "512", "8192", "-Xmx8192m"},
                      HeapCase{"TheCeilingWinsWhenTheBoundsCross", 4 * kGb, "50", "4096", "1024", "-Xmx1024m"},
                      HeapCase{"AllOfATerabyte", 1024 * kGb, "100", "", "", "-Xmx1048576m"},
                      HeapCase{"UnknownMemoryTakesTheFloor", 0, "25", "768", "", "-Xmx768m"},
                      HeapCase{"UnknownMemoryWithoutFloorGivesNothing", 0, "25", "", "", ""},
                      HeapCase{"NoShareNoOption", 16 * kGb, "", "512", "8192", ""},
                      HeapCase{"AShareAbove100IsIgnored", 16 * kGb, "150", "", "", ""},
                      HeapCase{"AMalformedShareIsIgnored", 16 * kGb, "25%", "", "", ""},
                      HeapCase{"AMalformedFloorIsNone", 1 * kGb, "10", "x", "", "-Xmx102m"},
                      HeapCase{"AnOverlongNumberIsNone", 1 * kGb, "10", "", "99999999999999999999", "-Xmx102m"}),
    [](const ::testing::TestParamInfo<HeapCase>& info) { return info.param.name; });

// The real figure: never more than the machine has, and on a machine of any size at all more than nothing.
TEST(PhysicalMemory, IsKnownAndPlausible) {
    // The bounds are 64 MB and 1024 × 1024 GB, which is 2^50 bytes.
    uint64_t memory = platform::physicalMemoryBytes();
    EXPECT_GT(memory, 64 * kMb);
    EXPECT_LT(memory, 1024 * 1024 * kGb);
}

}  // namespace
