// The plan's 8-bit texts in the code page the product is meant for: the launcher reads them in the system's ANSI
// code page.
#pragma once

#include "input/PackPlan.h"

namespace pack {

// The code page of the plan's "codepage" setting, or the default.
int planCodePage(const PackPlan& plan);

// Converts every narrow value of the plan to its code page; throws PackError naming the value that cannot be.
void encodeNarrowTexts(PackPlan& plan);

}  // namespace pack
