/*
 * Streams an exact byte count through one reusable buffer of at most kCopyChunkSize bytes, XORing
 * each byte with the mask on the way.
 */
#include "output/ByteCopy.h"

#include <algorithm>
#include <vector>

#include "PackError.h"

namespace pack {

void copyBytes(std::istream& in, std::ostream& out, int64_t count, uint8_t mask, const std::string& source) {
    // The buffer takes the smaller of count and one chunk: a 10-byte copy allocates 10 bytes, and
    // count 0 allocates none and skips the loop.
    std::vector<char> chunk(static_cast<size_t>(std::min<int64_t>(count, kCopyChunkSize)));
    for (int64_t left = count; left > 0;) {
        size_t wanted = static_cast<size_t>(std::min<int64_t>(left, kCopyChunkSize));
        if (!in.read(chunk.data(), static_cast<std::streamsize>(wanted)))
            throw PackError("'" + source + "' ended early: it changed while being read, or a read failed");
        // A zero mask would leave every byte unchanged, so the pass is skipped.
        if (mask != 0)
            for (size_t i = 0; i < wanted; ++i) chunk[i] = static_cast<char>(chunk[i] ^ mask);
        if (!out.write(chunk.data(), static_cast<std::streamsize>(wanted)))
            throw PackError("cannot write the output while copying '" + source + "'");
        left -= static_cast<int64_t>(wanted);
    }
}

}  // namespace pack
