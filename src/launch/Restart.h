// The application's restart: when its VM has ended and it asked for one (the runtime library made the request file
// in the launcher temp directory), the launcher starts its own executable again, with its own arguments, once this
// process has ended.
#pragma once

#include <string>
#include <vector>

// First thing in a start: when this start is a restart, waits until the process that made it has ended.
void awaitRestartingProcess();

// The properties that tell the runtime library where to ask for a restart and whether this start is one.
std::vector<std::string> restartProperties();

// From now on, the ending of the VM (main over, or System.exit from any thread) starts the application again when it
// asked for it, unless this start was itself a restart and asks again too soon (see restart_names).
void restartWhenAskedAtExit();

// The VM ends the process with `code` (its exit hook passes it on). A code of 129 to 192 is how the VM ends on a
// signal (128 + its number: Ctrl-C, a logout, a kill): the user or the system ended the application, so a pending
// request is not carried out.
void noteVmExitForRestart(int code);
