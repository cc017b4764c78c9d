// The PE image checksum over the whole file the builder writes, data block included, computed while it is written:
// a sum of 16-bit words, so the block never has to be read back.
#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

namespace pack {

// Passes every byte on to `target` and adds it to the checksum.
class ChecksumWriter : public std::streambuf {
public:
    explicit ChecksumWriter(std::ostream& target) : target_(target) {}
    // The Windows image checksum of everything written: the word sum with its carries folded in, plus the length.
    // The checksum field itself must have been written as zeros.
    uint32_t checksum() const;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;

private:
    void add(const char* data, std::streamsize size);
    std::ostream& target_;
    uint64_t sum_ = 0;
    uint64_t length_ = 0;
};

// The file offset of a PE image's CheckSum field; throws PackError on a broken image.
uint64_t peChecksumOffset(const std::string& image);

}  // namespace pack
