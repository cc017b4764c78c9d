// The process communication file of one hand-over: the tail and a line feed
// in UTF-16 little-endian, without byte-order mark or terminator.
#pragma once

#include <cstdint>
#include <string>

std::string commFileBytes(const std::u16string& tail);

enum class CommFileResult { Written, NotCreated, NotWritten };
// Creates the file as a new one (an existing file is never touched) and writes
// the content in one call; `error` is the system's code of a failure.
CommFileResult writeCommFile(const std::string& path, const std::u16string& tail, uint32_t& error);
