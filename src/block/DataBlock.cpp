/*
 * Opens the launcher's own executable, finds the data block after its content, and loads the
 * block's 8-bit and 16-bit key tables into the configuration stores, recording where the payload
 * begins. Once the file is closed, the configured application type decides whether quiet mode is
 * set.
 */
#include "block/DataBlock.h"

#include "block/BlockStart.h"
#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/ExePath.h"
#include "platform/Platform.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "state/RunState.h"

LauncherFile openLauncherFile() {
    LauncherFile file;
    file.handle = platform::OpenFile(platform::openOwnExecutable(exePath()));
    if (!file.handle.isOpen()) {
        logError("Could not open %s", exePath().c_str());
        failWithText(fixed_text::kCannotOpenExecutable);
    }
    file.size = platform::fileSize(file.handle.get());
    return file;
}

void loadLauncherDataBlock() {
    {
        LauncherFile file = openLauncherFile();
        readLauncherTables(file, platform::kPeExecutable ? peBlockStart(file) : elfBlockStart(file));
    }

    int32_t applicationType = getConfigInt(key::kAppType);
    // Every type other than 1 or 5 switches quiet mode on; type 0 or 2, for example, does.
    if (applicationType != app_type::kWindowedGui && applicationType != app_type::kKeepsMessageBoxes) setQuietMode();
}

void readLauncherTables(LauncherFile& file, int64_t blockStart) {
    seekTo(file, blockStart);
    if (static_cast<uint32_t>(readInt(file)) != block::kMagic) failWithText(fixed_text::kBadMagic);

    // A count of zero or less reads no entries, and the wide count follows directly.
    int32_t narrowCount = readInt(file);
    for (int32_t i = 0; i < narrowCount; ++i) {
        int32_t key = readInt(file);
        storeNarrowEntry(key, readString(file));
    }
    int32_t wideCount = readInt(file);
    for (int32_t i = 0; i < wideCount; ++i) {
        int32_t key = readInt(file);
        storeWideEntry(key, readWString(file));
    }
    // The payload starts right after the last wide entry.
    runState().payloadPosition = file.position;
}

int64_t payloadPosition() { return runState().payloadPosition; }
