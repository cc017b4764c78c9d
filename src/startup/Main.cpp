// The process entry point: the entry-point tail and the show-window value.
#include <cstdlib>
#include <string>
#include <vector>

#include "launch/ArchiveMaker.h"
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
    // A start that recorded its run started this process to assemble the archive: nothing of the application runs.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (isArchiveMakerCall(arguments)) std::exit(runArchiveMaker(arguments));
    platform::recordStartForRestart(argc, argv);
    std::string tail =
        platform::kCommandLineIsSplit ? platform::argumentTail() : entryPointTail(platform::commandLineNarrow());
    std::exit(runStartup(platform::moduleHandle(), tail, platform::showWindowValue()));
}
