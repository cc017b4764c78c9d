// Checks of the builder's inputs made before anything is written: each is named in its own error.
#pragma once

#include "input/CommandLine.h"
#include "input/PackPlan.h"

namespace pack {

// Every included file and resource file opens, and the resource files are of their kind; throws PackError naming the
// file that does not.
void checkInputFiles(const PackPlan& plan);

// --out must not name the template, the configuration file or any input: packing would destroy it.
void checkOutputIsNoInput(const PackOptions& options, const PackPlan& plan);

// Fills splash.width and splash.height from the splash bitmap when the configuration leaves them out.
void takeSplashSizeFromBitmap(PackPlan& plan);

}  // namespace pack
