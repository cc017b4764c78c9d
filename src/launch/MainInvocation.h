// Calling the launcher class's main method with the leading arguments, the
// configured arguments and the user's arguments.
#pragma once

#include <string>
#include <vector>

#include "text/Tokenizer.h"

// False when main ended with an exception; missing classes or methods end the process.
bool invokeMain(const LaunchArgs& launchArgs);
// False when the first-run hook stops the launch (suite flavour, marker file present).
bool checkFirstRun();
// The whole argument list main receives.
LaunchArgs mainArguments(const LaunchArgs& launchArgs);
