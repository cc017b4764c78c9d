/*
 * Builds a launcher's Windows-only resources from the pack plan's builder settings: a manifest
 * always, version information when any version.* setting exists, and the application icon as group
 * 1. Absent settings read as empty strings, which the version writer leaves out.
 */
#include "resources/WindowsResources.h"

#include "PackError.h"
#include "input/InputFile.h"
#include "resources/IconFile.h"
#include "resources/Manifest.h"
#include "resources/VersionResource.h"

namespace pack {

namespace {

std::string setting(const PackPlan& plan, const std::string& name) {
    auto found = plan.builder.find(name);
    return found == plan.builder.end() ? "" : found->second;
}

// Matches any setting with the version. prefix, even one whose value is empty.
bool anyVersionKey(const PackPlan& plan) {
    for (const auto& [name, value] : plan.builder)
        if (name.compare(0, 8, "version.") == 0) return true;
    return false;
}

Resource manifestResource(const PackPlan& plan) {
    std::string path = setting(plan, "manifest.file");
    std::string text;
    // Without a manifest file, the written manifest uses the configured execution level, asInvoker
    // by default; a user's file is only checked for well-formed XML.
    if (path.empty()) {
        std::string level = setting(plan, "manifest.execution.level");
        text = defaultManifest(level.empty() ? "asInvoker" : level);
    } else {
        text = readWholeFile(path, "manifest file");
        checkWellFormedXml(text, path);
    }
    return {{kManifestType, {}}, {1, {}}, kEnglishUs, 0, text};
}

Resource planVersion(const PackPlan& plan, const std::string& outputName) {
    std::string file = setting(plan, "version.file"), product = setting(plan, "version.product");
    // Each version falls back to the other, so setting either one fills both.
    if (file.empty()) file = product;
    if (product.empty()) product = file;
    std::string original = setting(plan, "version.original.filename");
    return versionResource(file, product,
                           {{"CompanyName", setting(plan, "version.company")},
                            {"FileDescription", setting(plan, "version.description")},
                            {"FileVersion", file},
                            {"InternalName", setting(plan, "version.internal.name")},
                            {"LegalCopyright", setting(plan, "version.copyright")},
                            {"OriginalFilename", original.empty() ? outputName : original},
                            {"ProductName", setting(plan, "version.product.name")},
                            {"ProductVersion", product}});
}

}  // namespace

ResourceList windowsResources(const PackPlan& plan, const std::string& outputName) {
    ResourceList resources = {manifestResource(plan)};
    if (anyVersionKey(plan)) resources.push_back(planVersion(plan, outputName));
    return resources;
}

ResourceList appIconResources(const std::string& path, uint32_t firstId) {
    const std::string splashWords = "splash icon";
    try {
        ResourceList resources = iconResources(readWholeFile(path, "application icon"), u"1", firstId, path);
        // The last entry is taken as the group and only it is renamed; the images keep their
        // numbers from `firstId`.
        resources.back().name = {1, {}};  // the group: a number, so it is the first group Windows finds
        return resources;
    } catch (const PackError& error) {
        // Error messages from iconResources that start with the splash icon wording are relabelled
        // for the application icon.
        std::string message = error.what();
        if (message.compare(0, splashWords.size(), splashWords) == 0)
            message.replace(0, splashWords.size(), "application icon");
        throw PackError(message);
    }
}

}  // namespace pack
