#include "paths/Unpredictable.h"

#include <random>

uint64_t unpredictableNumber() {
    std::random_device random;
    return (static_cast<uint64_t>(random()) << 32) ^ random();
}

std::string unpredictableLetters(int length) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string letters;
    // Twelve base-36 digits fit in 64 bits; a longer text draws again.
    uint64_t value = 0;
    for (int i = 0; i < length; ++i, value /= 36) {
        if (i % 12 == 0) value = unpredictableNumber();
        letters += kDigits[value % 36];
    }
    return letters;
}
