/*
 * Parses KEY texts. parseKeyNumber reads a strict decimal int32, and parseConfigKey tries the KEY
 * forms in a fixed order: "file", the three splash resources, builder keys, a plain number, a
 * readable name, then "wide.N". The first form that matches decides the target, so a text matching
 * two forms always gets the earlier one.
 */
#include "input/ConfigKey.h"

#include <limits>

#include "input/BuilderKeys.h"
#include "input/KeyNames.h"

namespace pack {

namespace {

const std::string kWidePrefix = "wide.";

}  // namespace

std::optional<int32_t> parseKeyNumber(const std::string& text) {
    bool negative = !text.empty() && text[0] == '-';
    size_t first = negative ? 1 : 0;
    // Both "" and a lone "-" have no digits and give nothing.
    if (first == text.size()) return std::nullopt;
    // Accumulate as a negative number so that INT32_MIN itself fits.
    int64_t value = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Working downwards keeps INT32_MIN reachable. For "-2147483648" the value ends at exactly
        // the minimum and is kept. For "2147483648" it reaches the same value, but after negation
        // it exceeds the maximum and gives nothing.
        value = value * 10 - (text[i] - '0');
        if (value < std::numeric_limits<int32_t>::min()) return std::nullopt;
    }
    if (!negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<ConfigKey> parseConfigKey(const std::string& text) {
    if (text == "file") return ConfigKey{KeyTarget::File, 0};
    if (text == "splash.bitmap") return ConfigKey{KeyTarget::Resource, kSplashBitmap};
    if (text == "splash.icon") return ConfigKey{KeyTarget::Resource, kSplashIcon};
    if (text == "splash.image") return ConfigKey{KeyTarget::Resource, kSplashImage};
    if (isBuilderKey(text)) return ConfigKey{KeyTarget::Builder, 0, text};
    if (std::optional<int32_t> number = parseKeyNumber(text)) return ConfigKey{KeyTarget::Narrow, *number};
    if (std::optional<int32_t> named = keyForName(text)) return ConfigKey{KeyTarget::Narrow, *named};
    // A bare "wide." gives parseKeyNumber("") and so nothing. "wide.-3" is accepted as wide key
    // -3.
    if (text.compare(0, kWidePrefix.size(), kWidePrefix) == 0) {
        if (std::optional<int32_t> number = parseKeyNumber(text.substr(kWidePrefix.size())))
            return ConfigKey{KeyTarget::Wide, *number};
    }
    return std::nullopt;
}

}  // namespace pack
