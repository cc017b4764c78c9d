#include "config/StartupState.h"

namespace {

char gFlavour = '\0';
void* gModuleInstance = nullptr;
std::string gJvmHome;
std::string gLauncherTempDirectory;
std::string gInstanceSemaphoreName;
std::string gPayloadCacheEntry;
std::u16string gStartDirectory;

}  // namespace

char flavour() { return gFlavour; }

void setFlavour(char letter) { gFlavour = letter; }

void* moduleInstance() { return gModuleInstance; }

void setModuleInstance(void* module) { gModuleInstance = module; }

const std::string& getJvmHome() { return gJvmHome; }

void setJvmHome(const std::string& home) { gJvmHome = home; }

const std::string& launcherTempDirectory() { return gLauncherTempDirectory; }

void setLauncherTempDirectory(const std::string& directory) { gLauncherTempDirectory = directory; }

const std::string& payloadCacheEntry() { return gPayloadCacheEntry; }

void setPayloadCacheEntry(const std::string& directory) { gPayloadCacheEntry = directory; }

const std::string& includedFilesDirectory() {
    return gPayloadCacheEntry.empty() ? gLauncherTempDirectory : gPayloadCacheEntry;
}

const std::string& instanceSemaphoreName() { return gInstanceSemaphoreName; }

void setInstanceSemaphoreName(const std::string& name) { gInstanceSemaphoreName = name; }

const std::u16string& startDirectory() { return gStartDirectory; }

void setStartDirectory(const std::u16string& directory) { gStartDirectory = directory; }
