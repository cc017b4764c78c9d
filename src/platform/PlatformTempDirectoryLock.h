// The operating-system seam: the mark that a launcher temp directory is in use.
#pragma once

#include <string>

#include "catalogue/IncludedFileName.h"

namespace platform {

// The file in every launcher temp directory that marks it as in use; no included file may take its name.
using included_names::kInUseFileName;

// Creates the in-use file in `directory` and locks it for the rest of the process's life, with a
// lock that closing another descriptor of the same file cannot release where the system has one (on
// Linux without open-file-description locks, a classic record lock). Another process that tries
// to lock the file (a POSIX record lock, or a Windows byte-range lock) finds it taken while this
// process runs, and free once it has ended, however it ended. On Linux the file also records the
// process ("pid start-time"), which keeps the directory in use should the lock be lost. False
// when the directory is not marked at all.
bool markTempDirectoryInUse(const std::string& directory);

// Lets go of the mark, so that the launcher can remove its own directory (on Windows an open
// in-use file cannot be deleted). Nothing happens when there is no mark.
void releaseTempDirectoryMark();

}  // namespace platform
