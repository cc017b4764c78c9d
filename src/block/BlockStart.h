// Where the launcher data block begins: right after the executable's own content.
#pragma once

#include <cstdint>

#include "block/BlockReaders.h"

// After the raw data of the last section in the PE section table.
int64_t peBlockStart(LauncherFile& file);
// After the greatest of the ELF header tables' ends and every file-backed section's end.
int64_t elfBlockStart(LauncherFile& file);
