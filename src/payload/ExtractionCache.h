// The opt-in extraction cache: the included files extracted once into this
// user's cache directory and used from there by every later start.
#pragma once

#include <string>

#include "block/BlockReaders.h"

// When the block asks for the cache and carries the builder's content hash:
// finds (or makes, atomically) the complete cache entry of this payload and
// returns true with `directory` set to it and `source` positioned after the
// last record. False, with nothing changed that matters, when the included
// files are to be extracted per start instead (no cache asked for, no hash, no
// private cache directory).
bool usePayloadCache(LauncherFile& source, std::string& directory);
