// Creating the Java VM in the launcher's process, calling the launcher class's
// main method and destroying the VM afterwards.
#pragma once

#include <string>
#include <vector>

#include "text/Tokenizer.h"

// True when main returned without a pending exception (or the first-run hook
// stopped the launch); false when the VM could not be created or main failed.
bool launchJava(const LaunchArgs& launchArgs, bool destroyAfterMain);

// The launcher system properties in their fixed order.
std::vector<std::string> launcherProperties();
