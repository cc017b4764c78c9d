#include "instance/InstanceSetup.h"

#include <string>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/ExePath.h"
#include "config/RunFacts.h"
#include "instance/HandOver.h"
#include "instance/InstancePid.h"
#include "instance/SemaphoreNames.h"
#include "paths/Paths.h"
#include "paths/TempDir.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformSemaphore.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

constexpr int kHighestNumber = 100000;

void logSemaphore(const std::string& name, const platform::SemaphoreOpening& opening) {
    logDebug("semaphore name %s, code %d, value %p", name.c_str(), static_cast<int>(opening.code),
             reinterpret_cast<void*>(opening.handle));
}

// The handle of the name taken stays open for the life of the process: holding
// it is what tells later starts that this one runs.
void takeFirstFreeNumber(const std::string& plainName) {
    std::string name;
    platform::SemaphoreOpening opening;
    for (int number = 0;; ++number) {
        name = numberedSemaphoreName(plainName, number);
        opening = platform::createOrOpenSemaphore(name);
        if (!opening.existed || number == kHighestNumber) break;
        platform::closeSemaphore(opening.handle);
    }
    logSemaphore(name, opening);
    setInstanceSemaphoreName(name);
}

// A file under this process's own id can only be one left for an earlier process that had the id: no start
// can be handing over to this one before it takes the instance name. Removing it here, rather than judging
// files by their times, keeps hand-overs right when the clock is set back.
void removeFileLeftForThisId() {
    std::string own = handOverFileName(platform::currentProcessId());
    if (own.empty() || !pathExists(own)) return;
    if (platform::deleteFile(own))
        logDebug("removed a hand-over left for an earlier process with this id");
    else
        logError("a hand-over left for an earlier process with this id cannot be removed: %s", own.c_str());
}

// A second start whose running instance ends before it takes the arguments runs as the new instance; when
// yet another start took the name first, this one hands over to that one, a few times at most.
constexpr int kTurns = 3;

void takeSingleInstance(const std::string& pathKey, const std::string& plainName, const LaunchArgs& launchArgs) {
    logDebug("single instance mode");
    platform::SemaphoreHandle turn = platform::kNoSemaphore;
    for (int attempt = 1;; ++attempt) {
        removeFileLeftForThisId();
        platform::SemaphoreOpening opening = platform::createOrOpenSemaphore(plainName);
        logSemaphore(plainName, opening);
        setInstanceSemaphoreName(plainName);
        // No start can tell then whether another one runs: refusing would refuse
        // every start, so this one runs as an instance of its own.
        if (opening.handle == platform::kNoSemaphore)
            logError(
                "single instance mode unavailable (code %d): the instance lock cannot be taken; "
                "this start runs on its own and takes no hand-overs",
                static_cast<int>(opening.code));
        if (!opening.existed) {
            recordInstancePid(pathKey);
            if (attempt > 1) releaseHandOverTurn(turn);
            return;
        }
        platform::closeSemaphore(opening.handle);
        if (attempt > 1) releaseHandOverTurn(turn);
        if (attempt > kTurns) {
            logError("the running instance changed %d times during the hand-over", kTurns);
            failWithText(
                "The running application ended while the arguments were handed over, and this start could not "
                "take its place. Nothing was handed over.");
        }
        turn = handOver(pathKey, plainName, launchArgs);
        logDebug("the running instance ended before it took the arguments: this start runs as the new instance");
    }
}

}  // namespace

void setUpInstance(const LaunchArgs& launchArgs) {
    std::string plainName = plainSemaphoreName(exePath());
    if (getConfigInt(key::kSingleInstance) == 0)
        takeFirstFreeNumber(plainName);
    else
        takeSingleInstance(instancePathKey(exePath()), plainName, launchArgs);
}
