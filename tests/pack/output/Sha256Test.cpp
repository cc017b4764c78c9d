/*
 * Checks pack::Sha256, a hash fed with update and read with hexDigest, against published digests
 * and against the same message fed in pieces of several sizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "codecs/Sha256.h"

namespace {

struct Vector {
    std::string message;
    const char* digest;
};

std::string repeated(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

// The FIPS 180-4 examples, and lengths around the padding boundaries (55, 56 and 64 bytes).
TEST(Sha256, KnownDigests) {
    // 55 bytes plus the 0x80 pad byte and the 8-byte length fill exactly one 64-byte block. At 56
    // bytes the length spills into a second block, and 64 bytes fill a whole block before any
    // padding.
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {repeated("a", 55), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {repeated("a", 56), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {repeated("a", 64), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {repeated("a", 1000000), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Vector& vector : vectors) {
        pack::Sha256 hash;
        hash.update(vector.message);
        EXPECT_EQ(hash.hexDigest(), vector.digest) << vector.message.size() << " bytes";
    }
}

// Fed in pieces that straddle the 64-byte blocks, the digest is the one of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    // 720 bytes, so for every piece size but 1 the last piece comes out shorter.
    std::string message = repeated("0123456789abcdefghijklmnopqrstuvwxyz", 20);
    pack::Sha256 whole;
    whole.update(message);
    for (size_t piece : {1, 7, 63, 64, 65, 200}) {
        pack::Sha256 pieces;
        for (size_t at = 0; at < message.size(); at += piece) pieces.update(message.substr(at, piece));
        // A copy of whole is digested each time, so whole itself stays as it was for the next
        // piece size.
        EXPECT_EQ(pieces.hexDigest(), pack::Sha256(whole).hexDigest()) << piece;
    }
}

}  // namespace
