/*
 * Reads the fields of a packed launcher's block from a stream within [at, end), tracking the
 * position itself in at_. Integers are little-endian. Every read first checks the bytes left
 * against end_ and throws PackError through damaged when a field would cross the end. A short read
 * of the stream itself gets its own message.
 */
#include "BlockStream.h"

#include <algorithm>
#include <vector>

#include "PackError.h"
#include "codecs/Sha256.h"
#include "output/ByteCopy.h"

namespace pack {

BlockStream::BlockStream(std::istream& in, uint64_t at, uint64_t end) : in_(in), at_(at), end_(end) {
    // Clears any earlier eof or fail state, so the seek and later reads work on a stream that was
    // already read to its end.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(at_));
}

void BlockStream::damaged(const std::string& why) { throw PackError("the launcher's block is damaged: " + why); }

void BlockStream::read(char* into, uint64_t size) {
    if (size > 0 && !in_.read(into, static_cast<std::streamsize>(size)))
        throw PackError("the launcher could not be read: it changed while being read, or a read failed");
    at_ += size;
}

void BlockStream::requireLeft(int64_t size, const char* why) const {
    // Compares against end_ - at_, so a huge size cannot overflow the sum. Zero and negative sizes
    // always pass.
    if (size > 0 && static_cast<uint64_t>(size) > end_ - at_) damaged(why);
}

uint64_t BlockStream::take(int width) {
    if (static_cast<uint64_t>(width) > end_ - at_) damaged("it ends in the middle of a field");
    unsigned char bytes[8] = {};
    read(reinterpret_cast<char*>(bytes), static_cast<uint64_t>(width));
    uint64_t value = 0;
    // Bytes are assembled from the last to the first (little-endian), so 01 00 00 00 gives 1.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Sign-extends the 32-bit value, so FF FF FF FF gives -1, which text rejects as a length.
int64_t BlockStream::int32() { return static_cast<int32_t>(static_cast<uint32_t>(take(4))); }

int64_t BlockStream::int64() { return static_cast<int64_t>(take(8)); }

std::string BlockStream::text() {
    int64_t length = int32();
    if (length < 0) damaged("a text runs past the end");
    requireLeft(length, "a text runs past the end");
    std::string value(static_cast<size_t>(length), '\0');
    read(value.data(), static_cast<uint64_t>(length));
    return value;
}

void BlockStream::skip(int64_t size) {
    requireLeft(size, "an included file runs past the end");
    // A zero or negative size moves nothing.
    if (size <= 0) return;
    at_ += static_cast<uint64_t>(size);
    in_.seekg(static_cast<std::streamoff>(at_));
}

std::string BlockStream::digest(int64_t size, uint8_t mask) {
    requireLeft(size, "an included file runs past the end");
    Sha256 sum;
    std::vector<char> chunk(kCopyChunkSize);
    for (uint64_t left = size > 0 ? static_cast<uint64_t>(size) : 0; left > 0;) {
        uint64_t part = std::min<uint64_t>(left, chunk.size());
        read(chunk.data(), part);
        // Each byte is XORed with the mask before hashing, so the digest is of the file's content,
        // not of its stored form.
        for (uint64_t i = 0; i < part; ++i) chunk[i] = static_cast<char>(chunk[i] ^ static_cast<char>(mask));
        sum.update(chunk.data(), part);
        left -= part;
    }
    return sum.hexDigest();
}

bool BlockStream::onlyPaddingLeft() {
    // Fewer than 8 bytes left can be padding up to the 8-byte boundary; 8 or more cannot be.
    if (end_ - at_ >= 8) return false;
    char rest[8] = {};
    read(rest, end_ - at_);
    // The buffer starts zeroed, so bytes beyond what was read count as padding. With nothing left,
    // the answer is true.
    return std::all_of(rest, rest + 8, [](char c) { return c == '\0'; });
}

}  // namespace pack
