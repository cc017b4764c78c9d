// The start-up routine: every subsystem called once, in a fixed order.
#pragma once

#include <string>

#include "text/Tokenizer.h"

// Runs the start-up sequence; returns the exit code of the normal path (0).
int runStartup(void* moduleInstance, const std::string& entryTail, int showWindow);

// The command-line tokens of this process: split by the shell on platforms that
// pass argv, else the tokens of the whole UTF-16 command line.
LaunchArgs collectLaunchArgs();

// Key 146 made absolute against the executable's directory (case kept) and made
// current; a directory that cannot be entered leaves the current one unchanged.
void applyWorkingDirectory();

// The "-q", "-c" and "-console" switches as keys 154 and 156 allow them.
void applySwitches(const LaunchArgs& args);
