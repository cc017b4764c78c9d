/*
 * Computes the PE image checksum as a stream filter. ChecksumWriter forwards each write to its
 * target and adds the bytes written to a running word sum. peChecksumOffset locates the field
 * where the result is later stored.
 */
#include "output/PeChecksum.h"

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "codecs/Bytes.h"
#include "codecs/FileLayout.h"

namespace pack {

void ChecksumWriter::add(const char* data, std::streamsize size) {
    for (std::streamsize i = 0; i < size; ++i, ++length_) {
        uint64_t byte = static_cast<unsigned char>(data[i]);
        // Even file offsets are the low byte of a 16-bit word and odd ones the high byte. length_
        // runs across calls, so a write that ends at an odd offset still pairs correctly with the
        // next one.
        sum_ += (length_ % 2 == 0) ? byte : byte << 8;
    }
}

std::streambuf::int_type ChecksumWriter::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    // A failed target write returns eof so the ostream marks itself bad, and the byte is left out
    // of the sum.
    if (!target_.write(&byte, 1)) return traits_type::eof();
    add(&byte, 1);
    return c;
}

std::streamsize ChecksumWriter::xsputn(const char* data, std::streamsize size) {
    if (!target_.write(data, size)) return 0;
    add(data, size);
    return size;
}

uint32_t ChecksumWriter::checksum() const {
    uint64_t sum = sum_;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + length_);
}

uint64_t peChecksumOffset(const std::string& image) {
    uint64_t signature = getLe(image, pe::kHeaderOffsetField, 4, "the PE header offset");
    // The four bytes at the stored header offset must be the signature before an offset derived
    // from them is returned.
    if (image.compare(signature, 4, std::string("PE\0\0", 4)) != 0) throw PackError("no PE signature");
    return signature + pe::kOptionalHeader + pe_field::kChecksum;
}

}  // namespace pack
