/*
 * Turns the splash files named in ResourceFiles into Windows resources, and sends a template to
 * the PE or ELF writer according to its leading bytes.
 */
#include "resources/SplashResources.h"

#include "input/InputFile.h"
#include "resources/BitmapFile.h"
#include "resources/IconFile.h"

namespace pack {

// Only the files that are named become resources, in the order bitmap, icon group with its images,
// then raw image; the bitmap and the image both use kSplashId under different types.
ResourceList splashResources(const ResourceFiles& files, uint32_t firstIconId) {
    ResourceList resources;
    if (!files.bitmap.empty()) {
        std::string data = bitmapResourceData(readWholeFile(files.bitmap, "splash bitmap"), files.bitmap);
        resources.push_back({{kBitmapType, {}}, {kSplashId, {}}, 0, 0, data});
    }
    if (!files.icon.empty()) {
        ResourceList icon =
            iconResources(readWholeFile(files.icon, "splash icon"), kSplashIconName, firstIconId, files.icon);
        resources.insert(resources.end(), icon.begin(), icon.end());
    }
    if (!files.image.empty())
        resources.push_back({{kDataType, {}}, {kSplashId, {}}, 0, 0, readWholeFile(files.image, "splash image")});
    return resources;
}

std::string withResources(const std::string& image, const ResourceFiles& files) {
    // A template starting with "MZ" is treated as PE, and every other template goes to the ELF
    // writer.
    return image.compare(0, 2, "MZ") == 0 ? withPeResources(image, files) : withElfResources(image, files);
}

}  // namespace pack
