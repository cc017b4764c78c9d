// The hand-over file of one hand-over, in UTF-16 little-endian
// without byte-order mark or terminator:
//   line 1  the command-line tail, so that a reader of the first line alone
//           gets the arguments (empty when they cannot stand on one line)
//   line 2  this start's working directory (empty when unknown or when its
//           name cannot stand on one line)
//   line 3  ZELTO-EXACT/1
//   then    a<n>:<n units> and a line feed for each argument, in order, and
//           d<n>:<n units> and a line feed for the directory when it is known
//   last    "end" and a line feed
// The records carry every text exactly, line feeds and all, and take
// precedence for the library's reader; "end" tells a whole file from a part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest file the running instance's reader takes (the library's
// HandOverWatcher.MAX_BYTES, which explains the figure): far above what the
// operating systems let one command line hold.
constexpr size_t kMaxHandOverFileBytes = 32u * 1024 * 1024;

// Whether a text can stand as one line of the file (no line feed, no carriage return).
bool fitsOnOneLine(const std::u16string& text);

std::string handOverFileBytes(const std::u16string& firstLine, const std::vector<std::u16string>& arguments,
                              const std::u16string& directory);

enum class HandOverFileResult { Written, NotCreated, NotWritten };
// Creates the file as a new one (an existing file is never touched) and writes
// the content in one call; `error` is the system's code of a failure.
HandOverFileResult writeHandOverFile(const std::string& path, const std::string& bytes, uint32_t& error);
