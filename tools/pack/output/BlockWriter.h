// Serialising the launcher data block: magic, the narrow and wide tables, then one payload record per file.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "catalogue/PayloadRecord.h"
#include "input/PackPlan.h"

namespace pack {

// Magic and both tables; wide values are UTF-16LE bytes already.
void writeTables(std::ostream& out, const std::map<int32_t, std::string>& narrow,
                 const std::map<int32_t, std::string>& wide);

// Size (int64) and the file's bytes XORed with block::kPayloadMask, streamed from `path`.
void writePayloadRecord(std::ostream& out, const std::string& path);

// The whole block of a finished plan.
void writeBlock(std::ostream& out, const PackPlan& plan);

}  // namespace pack
