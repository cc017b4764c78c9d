// The process entry point: the entry-point tail and the show-window value.
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/PlatformRestart.h"
#include "startup/EntryTail.h"
#include "startup/Startup.h"
#include "state/RunState.h"

int main(int argc, char** argv) {
    // The run's state lives as long as the process: std::exit never returns here to destroy it.
    RunState state;
    useRunState(&state);
    platform::hardenSearchPaths();
    platform::recordArguments(argc, argv);
    platform::recordStartForRestart(argc, argv);
    std::string tail =
        platform::kCommandLineIsSplit ? platform::argumentTail() : entryPointTail(platform::commandLineNarrow());
    std::exit(runStartup(platform::moduleHandle(), tail, platform::showWindowValue()));
}
