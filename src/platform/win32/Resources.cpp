// Resources of the launcher's own executable on Windows.
#include <windows.h>

#include "catalogue/Catalogue.h"
#include "platform/PlatformResource.h"

namespace platform {

// If the resource is found but cannot be loaded or locked, handle is set while data is null and
// size is 0. Nothing is freed, since the memory belongs to the module.
ResourceBytes splashImageResource() {
    ResourceBytes resource;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resource::kSplashId), MAKEINTRESOURCEA(resource::kDataType));
    if (!found) return resource;
    HGLOBAL loaded = LoadResource(module, found);
    resource.handle = found;
    resource.data = loaded ? LockResource(loaded) : nullptr;
    resource.size = resource.data ? SizeofResource(module, found) : 0;
    return resource;
}

}  // namespace platform
