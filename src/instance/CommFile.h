// The process communication file of one hand-over: the tail and a line feed,
// then this start's working directory and a line feed, in UTF-16 little-endian,
// without byte-order mark or terminator. The directory comes second so that a
// running instance that reads only the first line still gets exactly the tail.
#pragma once

#include <cstdint>
#include <string>

// An empty directory, or one whose name holds a line feed (it could not be
// read back whole), leaves out the second line.
std::string commFileBytes(const std::u16string& tail, const std::u16string& directory);

enum class CommFileResult { Written, NotCreated, NotWritten };
// Creates the file as a new one (an existing file is never touched) and writes
// the content in one call; `error` is the system's code of a failure.
CommFileResult writeCommFile(const std::string& path, const std::u16string& tail, const std::u16string& directory,
                             uint32_t& error);
