#include "state/RunState.h"

namespace {

RunState* gCurrent = nullptr;

// The state of a program that never makes one current (a test's child process, a tool): never destroyed, as another
// thread may still read it while the process exits.
RunState& processState() {
    static RunState* state = new RunState;
    return *state;
}

}  // namespace

RunState& runState() { return gCurrent ? *gCurrent : processState(); }

RunState* useRunState(RunState* state) {
    RunState* previous = gCurrent;
    gCurrent = state;
    return previous;
}
