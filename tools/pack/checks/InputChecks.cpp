/*
 * Inspects the files a plan will read before any output is written. inputsOf gathers the included
 * files, the three splash resources and the builder's app.icon and manifest.file paths, skipping
 * empty ones. checkInputFiles opens each of them and also hands the splash bitmap, the splash icon
 * and the application icon to their resource readers. checkOutputIsNoInput compares the output
 * with that list plus the template and config file. takeSplashSizeFromBitmap fills in the splash
 * dimensions the user left unset.
 */
#include "checks/InputChecks.h"

#include <filesystem>

#include "HostFiles.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "input/InputFile.h"
#include "resources/BitmapFile.h"
#include "resources/IconFile.h"
#include "resources/WindowsResources.h"

namespace pack {

namespace {

struct NamedInput {
    std::string path;
    std::string what;
};

std::vector<NamedInput> inputsOf(const PackPlan& plan) {
    std::vector<NamedInput> inputs;
    // The included files come first, in payload order, so they are opened before the resource
    // files.
    for (const std::string& file : plan.files) inputs.push_back({file, "included file"});
    const NamedInput resources[] = {{plan.resources.bitmap, "splash bitmap"},
                                    {plan.resources.icon, "splash icon"},
                                    {plan.resources.image, "splash image"}};
    for (const NamedInput& input : resources)
        if (!input.path.empty()) inputs.push_back(input);
    for (const char* key : {"app.icon", "manifest.file"}) {
        auto found = plan.builder.find(key);
        if (found != plan.builder.end() && !found->second.empty())
            inputs.push_back({found->second, key == std::string("app.icon") ? "application icon" : "manifest file"});
    }
    return inputs;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // An error, such as either path not existing, counts as a different file rather than raising
    // an exception.
    return std::filesystem::equivalent(hostPath(a), hostPath(b), error) && !error;
}

}  // namespace

void checkInputFiles(const PackPlan& plan) {
    // Each open's result is discarded; only what the call does on an unreadable file matters here.
    for (const NamedInput& input : inputsOf(plan)) openInputFile(input.path, input.what);
    if (!plan.resources.bitmap.empty())
        bitmapResourceData(readWholeFile(plan.resources.bitmap, "splash bitmap"), plan.resources.bitmap);
    if (!plan.resources.icon.empty())
        iconResources(readWholeFile(plan.resources.icon, "splash icon"), u"X", 1, plan.resources.icon);
    auto appIcon = plan.builder.find("app.icon");
    if (appIcon != plan.builder.end() && !appIcon->second.empty()) appIconResources(appIcon->second, 1);
}

void checkOutputIsNoInput(const PackOptions& options, const PackPlan& plan) {
    std::error_code error;
    // An existence check that fails also returns false, so an unreadable output path is treated as
    // new.
    if (!std::filesystem::exists(hostPath(options.outPath), error))
        return;  // a file that does not exist yet is no input
    std::vector<NamedInput> inputs = inputsOf(plan);
    // This list extends inputsOf's with the template and the config file, which the output must
    // not replace either.
    inputs.push_back({options.templatePath, "template"});
    if (!options.configPath.empty()) inputs.push_back({options.configPath, "config file"});
    for (const NamedInput& input : inputs)
        if (sameFile(options.outPath, input.path))
            throw PackError("--out '" + options.outPath + "' is the " + input.what + " '" + input.path +
                            "': packing would overwrite an input; choose another output");
}

void takeSplashSizeFromBitmap(PackPlan& plan) {
    if (plan.resources.bitmap.empty()) return;
    BitmapSize size = bitmapSize(readWholeFile(plan.resources.bitmap, "splash bitmap"), plan.resources.bitmap);
    // emplace keeps a value that is already set, so explicit splash width or height settings win
    // over the bitmap's. For example, a 400×300 bitmap with width 500 set keeps "500" and gains
    // height "300".
    plan.narrow.emplace(key::kSplashWidth, std::to_string(size.width));
    plan.narrow.emplace(key::kSplashHeight, std::to_string(size.height));
}

}  // namespace pack
