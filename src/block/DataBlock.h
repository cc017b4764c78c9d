// Loading of the launcher data block appended to the executable.
#pragma once

#include <cstdint>

#include "block/BlockReaders.h"

// Fills both configuration stores and records the payload position; ends the
// process on any fault. Called once, early in start-up.
void loadLauncherDataBlock();

// The part of the load that reads: the magic at `blockStart`, both tables into
// the stores and the payload position; ends the process on any fault.
void readLauncherTables(LauncherFile& file, int64_t blockStart);

// The launcher's own executable, open for reading at offset 0; ends the process
// when it cannot be opened. It closes itself at the end of its scope.
LauncherFile openLauncherFile();

// File offset of the first payload record.
int64_t payloadPosition();
