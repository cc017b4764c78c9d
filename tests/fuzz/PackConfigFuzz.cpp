// The builder's configuration file parser. An input is either refused with a
// PackError or gives a plan whose tables the block writer writes and an
// independent block parser reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "BlockParser.h"
#include "FuzzCheck.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "input/PackConfig.h"
#include "output/BlockWriter.h"

namespace {

bool readPlan(const std::string& text, pack::PackPlan& plan) {
    try {
        std::istringstream in(text);
        pack::readConfigText(plan, in, "cfg/app.cfg");
        pack::finishPlan(plan);
        return true;
    } catch (const pack::PackError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pack::PackPlan plan;
    if (!readPlan(std::string(reinterpret_cast<const char*>(data), size), plan)) return 0;
    FUZZ_CHECK(plan.narrow.count(key::kIncludedFileCount) && plan.narrow.count(key::kIncludedFileNames));
    for (const auto& entry : plan.wide) FUZZ_CHECK(entry.second.size() % 2 == 0);
    for (const std::string& file : plan.files) FUZZ_CHECK(!file.empty());

    std::ostringstream block;
    pack::writeTables(block, plan.narrow, plan.wide);
    pack_test::ParsedBlock parsed = pack_test::parseBlock(block.str(), 0);
    FUZZ_CHECK(parsed.narrow == plan.narrow && parsed.wide == plan.wide && parsed.payloads.empty());
    return 0;
}
