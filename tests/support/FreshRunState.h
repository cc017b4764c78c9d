// A fresh run state for the span of one test or one fuzz input: empty stores, interactive messages, no hooks, the log
// and the console window not looked up yet, no splash. The state it replaced is current again afterwards.
#pragma once

#include "state/RunState.h"

namespace testing_support {

class FreshRunState {
public:
    FreshRunState() : previous_(useRunState(&state_)) {}
    ~FreshRunState() { useRunState(previous_); }
    FreshRunState(const FreshRunState&) = delete;
    FreshRunState& operator=(const FreshRunState&) = delete;

    RunState& state() { return state_; }

private:
    RunState state_;
    RunState* previous_;
};

}  // namespace testing_support
