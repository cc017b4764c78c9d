/*
 * Runs the plan checks in a fixed order, fills the splash size in from the bitmap, converts narrow
 * texts for a Windows template, then returns the warnings.
 */
#include "PlanChecks.h"

#include "CodePage.h"
#include "IncludedNames.h"
#include "InputChecks.h"
#include "ValueChecks.h"

namespace pack {

std::vector<std::string> checkPlan(PackPlan& plan, const PackOptions& options, bool windows) {
    checkValues(plan);
    checkIncludedNames(plan, windows);
    checkInputFiles(plan);
    checkOutputIsNoInput(options, plan);
    takeSplashSizeFromBitmap(plan);
    if (windows) encodeNarrowTexts(plan);
    return uselessKeyWarnings(plan);
}

}  // namespace pack
