// The temporary directory and the names of files in it.
#pragma once

#include <cstdint>
#include <string>

// The usable temporary directory; ends the process with message 1015 when none is.
std::string findTempDir();
// Creates a new, empty, uniquely named file in the temporary directory and
// returns its path; false when the system could not create one.
bool tempFileName(std::string& path);
// The hand-over file name of a process; the empty text where no
// private place for it exists (a shared temporary directory is never used).
std::string handOverFileName(uint32_t processId);
