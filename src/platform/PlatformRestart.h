// The operating-system seam: starting this launcher again once this process has ended.
#pragma once

#include <cstdint>

namespace platform {

// Keeps what a start made again needs, as this process began: its executable, its arguments (`argc`, `argv` on
// systems that pass them split; the whole command line elsewhere), its working directory and its environment (the
// launcher adds to its search paths later). Called first thing.
void recordStartForRestart(int argc, char** argv);

// Starts the launcher's own executable again as a new process, with the recorded arguments, directory and
// environment, and the variable restart_names::kVariable naming something that lets it wait until this process has
// ended (see awaitRestartingProcess). Only the new process holds it: nothing else can make the launcher run
// another program. False when no process could be started; `error` is the system's code.
bool startAgainAfterThisProcess(uint32_t& error);

// In a start made by startAgainAfterThisProcess: removes the variable from the environment and waits, without
// limit, until the process that made this start has ended (its VM gone, its locks released). False when this start
// was not made so (no variable, or one that names nothing this process inherited: then it is only removed).
bool awaitRestartingProcess();

}  // namespace platform
