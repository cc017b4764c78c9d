#include "launch/Restart.h"

#include <chrono>
#include <cstdlib>

#include "catalogue/RestartNames.h"
#include "config/RunFacts.h"
#include "paths/PathIn.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformRestart.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

bool gRestarted = false;
std::chrono::steady_clock::time_point gStarted = std::chrono::steady_clock::now();
std::string gRequestFile;  // set before the VM exists, read only at exit
bool gAsked = false;       // the request file was there when the launcher's ending work began
bool gEndedBySignal = false;

bool tooSoonAgain() {
    if (!gRestarted) return false;
    auto ran = std::chrono::steady_clock::now() - gStarted;
    return ran < std::chrono::seconds(restart_names::kQuickRepeatSeconds);
}

bool requestFileExists() { return !gRequestFile.empty() && platform::findFile(gRequestFile, nullptr); }

// The launcher's ending work (the VM's exit hook, or an ending of the launcher's own) removes the temp directory that
// holds the request: this hook, added after the removal's, runs before it and notes the request.
void noteRequest() { gAsked = gAsked || requestFileExists(); }

// Runs from the C runtime's exit: after the VM's end (its shutdown hooks are over), before the launcher temp
// directory, registered earlier, is removed (where the ending work above has not already).
void restartIfAsked() {
    if (!gAsked && !requestFileExists()) return;
    if (gEndedBySignal) {
        logError("restart refused: the application was ended by a signal");
        return;
    }
    if (tooSoonAgain()) {
        logError("restart refused: this start was a restart and asked again within %d seconds",
                 restart_names::kQuickRepeatSeconds);
        return;
    }
    uint32_t error = 0;
    if (platform::startAgainAfterThisProcess(error))
        logDebug("restart: the launcher starts again once this process has ended");
    else
        logError("restart failed: the launcher could not be started again (code %u)", static_cast<unsigned>(error));
}

}  // namespace

void awaitRestartingProcess() {
    gRestarted = platform::awaitRestartingProcess();
    gStarted = std::chrono::steady_clock::now();
    if (gRestarted) logDebug("restart: the process that asked for it has ended");
}

std::vector<std::string> restartProperties() {
    std::vector<std::string> properties;
    if (!launcherTempDirectory().empty()) {
        gRequestFile = pathIn(launcherTempDirectory(), restart_names::kRequestFileName);
        properties.push_back("-Dzelto.restartFile=" + gRequestFile);
    }
    if (gRestarted) properties.push_back("-Dzelto.restarted=true");
    return properties;
}

void noteVmExitForRestart(int code) { gEndedBySignal = code > 128 && code <= 128 + 64; }

void restartWhenAskedAtExit() {
    static bool registered = false;
    if (!registered) {
        addBeforeExitHook(noteRequest);
        std::atexit(restartIfAsked);
    }
    registered = true;
}
