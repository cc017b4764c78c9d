// SHA-256, for --inspect --payload: the digest of each included file as it is extracted, which users compare with
// `sha256sum` of the file they packed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pack {

class Sha256 {
public:
    Sha256();
    void add(const char* data, size_t size);
    // The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string hex();

private:
    void block(const unsigned char* data);
    std::array<uint32_t, 8> state_;
    unsigned char pending_[64];
    size_t pendingSize_ = 0;
    uint64_t total_ = 0;
};

}  // namespace pack
