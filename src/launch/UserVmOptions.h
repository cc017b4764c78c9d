// The per-user VM options file: options a user (or the application, through the
// runtime library) sets for this application without touching the installation.
#pragma once

#include <string>

#include "launch/VmOptions.h"

// <user configuration directory>/<application>/<launcher name>.vmoptions, where the application is key 20100 (else
// the main class) made safe as a file name and the launcher name is the launcher's file name without ".exe". Empty
// when the user has no configuration directory.
std::string userVmOptionsPath();

// Reads the per-user file after the installed one, with the same line rules, so that the user's lines win where the
// VM takes the last value. A file another user could have written is passed over with a log line.
void readUserVmOptionsFile(VmOptionState& state);
