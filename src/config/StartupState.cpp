#include "config/StartupState.h"

namespace {

char gFlavour = '\0';
void* gModuleInstance = nullptr;
std::u16string gStartDirectory;

}  // namespace

char flavour() { return gFlavour; }

void setFlavour(char letter) { gFlavour = letter; }

void* moduleInstance() { return gModuleInstance; }

void setModuleInstance(void* module) { gModuleInstance = module; }

const std::u16string& startDirectory() { return gStartDirectory; }

void setStartDirectory(const std::u16string& directory) { gStartDirectory = directory; }
