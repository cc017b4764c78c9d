// Reading a packed launcher's block from its file for --inspect: the tables are read, each included file is
// either skipped by a seek or read through for its digest, so a large payload costs nothing unless asked for.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace pack {

class BlockStream {
public:
    // The block lies in [at, end) of `in`.
    BlockStream(std::istream& in, uint64_t at, uint64_t end);

    int64_t int32();
    int64_t int64();
    // A length (int32) and that many bytes.
    std::string text();
    // Passes over `size` bytes of an included file without reading them.
    void skip(int64_t size);
    // Reads `size` bytes of an included file (stored XORed with `mask`) and gives the SHA-256 of the file's content.
    std::string digest(int64_t size, uint8_t mask);
    bool atEnd() const { return at_ == end_; }
    // A signature's certificate table starts on an 8-byte boundary: zero bytes may pad the block up to it.
    bool onlyPaddingLeft();
    [[noreturn]] static void damaged(const std::string& why);

private:
    uint64_t take(int width);
    void read(char* into, uint64_t size);
    void requireLeft(int64_t size, const char* why) const;

    std::istream& in_;
    uint64_t at_, end_;
};

}  // namespace pack
