// Runtimes that programs of the product recorded below
// SOFTWARE\quillmarsh\zelto\locatedjvms, per user and machine-wide.
#pragma once

#include <string>

#include "jvm/FoundJvm.h"

// The highest-version runtime of both roots; on equal versions the machine-wide one.
bool searchLocatedJvms(FoundJvm& found, const std::string& minVersion, const std::string& maxVersion);
