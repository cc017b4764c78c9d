/*
 * Runs every check on a read plan in a fixed order. Checks that stop packing come first, as thrown
 * PackErrors; then the warnings are gathered; then defaults are filled and the platform's parts
 * are prepared. The returned list keeps the warnings in the order their checks ran.
 */
#include "checks/PlanChecks.h"

#include "checks/ArchiveOrderCheck.h"
#include "checks/ClassPathChecks.h"
#include "checks/IncludedNames.h"
#include "checks/InputChecks.h"
#include "checks/MainClassCheck.h"
#include "checks/NarrowTexts.h"
#include "checks/NativeLibraryPathCheck.h"
#include "checks/OptionWarnings.h"
#include "checks/SearchChecks.h"
#include "checks/ValueChecks.h"
#include "checks/VmOptionChecks.h"
#include "codecs/CodePage.h"
#include "input/BuilderDefaults.h"
#include "input/ConfigKeys.h"
#include "input/PackConfig.h"
#include "resources/WindowsResources.h"

namespace pack {

std::vector<std::string> checkPlan(PackPlan& plan, const PackOptions& options, bool windows) {
    // Value forms are checked first, so configured values already match their key's form when
    // later steps read them.
    checkValues(plan);
    checkNativeLibraryPath(plan, windows);
    checkIncludedNames(plan, windows);
    checkInputFiles(plan);
    checkOutputIsNoInput(options, plan);
    // The splash size is taken from the bitmap only after checkInputFiles has opened every input.
    takeSplashSizeFromBitmap(plan);
    std::vector<std::string> warnings = uselessKeyWarnings(plan);
    for (std::string& warning : checkVmOptions(plan)) warnings.push_back(std::move(warning));
    for (std::string& warning : relativeIncludeWarnings(plan, windows)) warnings.push_back(std::move(warning));
    for (std::string& warning : variableWarnings(plan)) warnings.push_back(std::move(warning));
    for (const std::string& warning : checkClassPath(plan, windows)) warnings.push_back(warning);
    for (std::string& warning : relaxedPassWarnings(plan, windows)) warnings.push_back(std::move(warning));
    for (std::string& warning : archiveOrderWarnings(plan, windows)) warnings.push_back(std::move(warning));
    // The main class is looked up only when the runtime library is bundled.
    if (!options.noRuntime)
        for (const std::string& warning : checkMainClass(plan)) warnings.push_back(warning);
    // Defaults are filled after the warnings are gathered, so the warnings describe the
    // configuration as given. This comes before the code page conversion, so the filled values are
    // converted too.
    fillDefaults(plan, windows, baseName(options.outPath));
    if (windows) {
        encodeNarrowTexts(plan);
        auto icon = plan.builder.find("app.icon");
        if (icon != plan.builder.end()) plan.resources.appIcon = icon->second;
        // The resources are built last, from the plan with its defaults and converted texts.
        plan.resources.prepared = windowsResources(plan, baseName(options.outPath));
    } else {
        // The code page is left alone: one configuration file often serves both launchers.
        for (const auto& [name, origin] : plan.builderOrigins)
            if (rowForName(name)->platform == key_table::Platform::Windows && name != "codepage")
                warnings.push_back(origin + ": has no effect in a Linux launcher");
    }
    return warnings;
}

}  // namespace pack
