// The user's own configuration files on Windows.
#include <windows.h>

#include "platform/PlatformEnvironment.h"
#include "platform/PlatformUserConfig.h"

namespace platform {

std::string userConfigDirectory() {
    std::string directory;
    getEnvironmentVariable("APPDATA", directory);
    return directory;
}

// %APPDATA% lies in the user's profile, which only the user (and administrators) may write; a reparse point there
// is refused all the same, as another program may have left one.
std::FILE* openUserConfigFile(const std::string& path, bool& refused) {
    refused = false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        refused = true;
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rt");
    refused = file == nullptr;
    return file;
}

}  // namespace platform
