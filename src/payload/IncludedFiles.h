// Extraction of the files included in the launcher data block into a fresh
// launcher temp directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "block/BlockReaders.h"
#include "platform/PlatformFile.h"
#include "text/Sha256.h"

// Copy results.
constexpr int kCopyOk = 0;
constexpr int kCopyReadFailed = 1;
constexpr int kCopyWriteFailed = 2;

// Extracts every included file; 0 on success (the launcher temp directory is
// then set, empty without included files), else the failed copy's code. From
// the directory's creation on, every ending of the process removes it.
int extractIncludedFiles();
// Extracts the record at the file's position to `target`; with `digest`, also
// feeds it the record as the builder's content hash reads it (the size as 8
// little-endian bytes, then the decoded bytes).
int extractOneFile(LauncherFile& source, const std::string& target, Sha256* digest = nullptr);
// Copies `count` bytes, XOR-ing each with block::kPayloadMask when `decode` is set, and feeds
// what it writes to `digest` when one is given.
int copyBlocks(LauncherFile& source, platform::FileHandle target, int64_t count, bool decode, Sha256* digest = nullptr);
// The names of the included files as the block gives them, one per record.
std::vector<std::string> includedFileNames();
// Deletes the files (and empty sub-directories) directly inside a directory.
void emptyDirectory(const std::string& directory);

// The file offset right after the last record read; 0 when nothing was extracted.
int64_t unextractedPosition();
