#include "input/ConfigKeys.h"

#include <limits>

#include "catalogue/Catalogue.h"

namespace pack {

namespace {

const std::string kWidePrefix = "wide.";

// The splash resource rows, in ResourceKind order.
const char* const kResourceNames[] = {"splash.bitmap", "splash.icon", "splash.image"};

std::optional<ConfigKey> tableKey(const std::string& text) {
    const key_table::Row* row = rowForName(text);
    if (!row) return std::nullopt;
    switch (row->kind) {
        case key_table::Kind::Stored:
            return ConfigKey{KeyTarget::Narrow, row->number};
        case key_table::Kind::Builder:
            return ConfigKey{KeyTarget::Builder, 0, row->name};
        case key_table::Kind::IncludedFile:
            return ConfigKey{KeyTarget::File, 0};
        case key_table::Kind::Resource:
            break;
    }
    for (int32_t kind = kSplashBitmap; kind <= kSplashImage; ++kind)
        if (text == kResourceNames[kind]) return ConfigKey{KeyTarget::Resource, kind};
    return std::nullopt;
}

}  // namespace

const key_table::Row* rowForName(const std::string& name) {
    for (const key_table::Row& row : key_table::kRows)
        if (name == row.name || (row.former && name == row.former)) return &row;
    return nullptr;
}

const key_table::Row* rowForNumber(int32_t number) {
    for (const key_table::Row& row : key_table::kRows)
        if (row.kind == key_table::Kind::Stored && row.number == number) return &row;
    return nullptr;
}

std::optional<int32_t> keyForName(const std::string& name) {
    const key_table::Row* row = rowForName(name);
    if (!row || row->kind != key_table::Kind::Stored) return std::nullopt;
    return row->number;
}

bool isBuilderKey(const std::string& name) {
    const key_table::Row* row = rowForName(name);
    return row && row->kind == key_table::Kind::Builder;
}

std::optional<int32_t> parseKeyNumber(const std::string& text) {
    bool negative = !text.empty() && text[0] == '-';
    size_t first = negative ? 1 : 0;
    if (first == text.size()) return std::nullopt;
    // Accumulate as a negative number so that INT32_MIN itself fits.
    int64_t value = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 - (text[i] - '0');
        if (value < std::numeric_limits<int32_t>::min()) return std::nullopt;
    }
    if (!negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<ConfigKey> parseConfigKey(const std::string& text) {
    if (std::optional<int32_t> number = parseKeyNumber(text)) return ConfigKey{KeyTarget::Narrow, *number};
    if (std::optional<ConfigKey> named = tableKey(text)) return named;
    if (text.compare(0, kWidePrefix.size(), kWidePrefix) == 0) {
        if (std::optional<int32_t> number = parseKeyNumber(text.substr(kWidePrefix.size())))
            return ConfigKey{KeyTarget::Wide, *number};
    }
    return std::nullopt;
}

}  // namespace pack
