/*
 * Converts each narrow value of the plan into the code page of the builder's codepage setting. A
 * value that fails is named by where it was configured, or else by its key's name.
 */
#include "checks/NarrowTexts.h"

#include "codecs/CodePage.h"
#include "input/ConfigKeys.h"

namespace pack {

namespace {

// Values the builder filled in itself are named by their key's readable name.
std::string readableName(int32_t key) {
    const key_table::Row* row = rowForNumber(key);
    return row ? row->name : std::to_string(key);
}

}  // namespace

int planCodePage(const PackPlan& plan) {
    auto found = plan.builder.find("codepage");
    // An absent or empty setting gives kDefaultCodePage.
    return found == plan.builder.end() || found->second.empty() ? kDefaultCodePage : std::stoi(found->second);
}

void encodeNarrowTexts(PackPlan& plan) {
    int codePage = planCodePage(plan);
    for (auto& [key, value] : plan.narrow) {
        auto origin = plan.narrowOrigins.find(key);
        std::string where = origin != plan.narrowOrigins.end() ? origin->second : readableName(key);
        value = toCodePage(value, codePage, where);
    }
}

}  // namespace pack
