// The process entry point: the entry-point tail and the show-window value.
#include <cstdlib>

#include "platform/Platform.h"
#include "startup/EntryTail.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
    platform::hardenSearchPaths();
    platform::recordArguments(argc, argv);
    std::string tail =
        platform::kCommandLineIsSplit ? platform::argumentTail() : entryPointTail(platform::commandLineNarrow());
    std::exit(runStartup(platform::moduleHandle(), tail, platform::showWindowValue()));
}
