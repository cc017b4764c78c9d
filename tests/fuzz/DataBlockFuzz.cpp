// The data block reader on a whole launcher file: where the block starts (by the
// PE and by the ELF rule), both tables into the stores, and the accessors that
// start-up reads afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExitTrap.h"
#include "FreshRunState.h"
#include "FuzzCheck.h"
#include "Scratch.h"
#include "block/BlockStart.h"
#include "block/DataBlock.h"
#include "config/ConfigStore.h"
#include "platform/PlatformFile.h"
#include "report/Messages.h"

namespace {

// Keys that start-up and later steps read through the accessors.
const int32_t kReadKeys[] = {101,  102,  103,  104,  105,   106,   107,   108,   121,   122,   123,   124,  125,  126,
                             127,  128,  130,  131,  141,   142,   145,   146,   147,   152,   154,   156,  1000, 1005,
                             1016, 2001, 2002, 2003, 10003, 10004, 10005, 10109, 10113, 10114, 10121, 10123};

void readConfiguration() {
    for (int32_t key : kReadKeys) {
        std::string text = getConfigString(key);
        FUZZ_CHECK(getConfigInt(key) == parseDecimalLikeAtoi(text));
        FUZZ_CHECK(getConfigColor(key) <= 0xFFFFFFu && getConfigColor(key) == parseColor(text));
    }
}

void readLauncher(const std::string& path, int64_t (*blockStart)(LauncherFile&)) {
    testing_support::FreshRunState fresh;  // each read starts as a new start does
    setQuietMode();                        // faults are written to standard error, never shown in a dialog
    LauncherFile file;
    file.handle = platform::OpenFile(platform::openFileForRead(path));
    FUZZ_CHECK(file.handle.isOpen());
    file.size = platform::fileSize(file.handle.get());
    bool loaded = fuzz::completesWithoutExit([&] { readLauncherTables(file, blockStart(file)); });
    file.handle.close();
    if (!loaded) return;
    FUZZ_CHECK(payloadPosition() > 0 && payloadPosition() <= file.size);
    readConfiguration();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchFile("launcher");
    FUZZ_CHECK(fuzz::writeWholeFile(path, std::string(reinterpret_cast<const char*>(data), size)));
    readLauncher(path, peBlockStart);
    readLauncher(path, elfBlockStart);
    return 0;
}
