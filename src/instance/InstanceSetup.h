// The instance semaphore of every start and, in single-instance mode, the
// hand-over of a second start.
#pragma once

#include "text/Tokenizer.h"

// Returns when this process goes on as an instance; a second start in
// single-instance mode ends the process inside.
void setUpInstance(const LaunchArgs& launchArgs);
