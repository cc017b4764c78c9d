#include "Pack.h"

#include "AtomicOutput.h"
#include "BlockWriter.h"
#include "ByteCopy.h"
#include "InputFile.h"
#include "PackConfig.h"
#include "TemplateEnd.h"

namespace pack {

PackPlan buildPlan(const PackOptions& options) {
    PackPlan plan;
    if (!options.configPath.empty()) readConfigFile(plan, options.configPath);
    // Command-line paths are relative to the current directory, so no base directory applies.
    for (const CommandSetting& setting : options.settings)
        applySetting(plan, setting.key, setting.value, "", setting.origin);
    finishPlan(plan);
    return plan;
}

void runPack(const PackOptions& options) {
    PackPlan plan = buildPlan(options);
    InputFile launcher = openInputFile(options.templatePath, "template");
    int64_t contentEnd = checkedTemplateEnd(launcher.stream, launcher.size, options.templatePath);
    AtomicOutput output(options.outPath);
    copyBytes(launcher.stream, output.stream(), contentEnd, 0, options.templatePath);
    writeBlock(output.stream(), plan);
    output.commit(launcher.mode);
}

}  // namespace pack
