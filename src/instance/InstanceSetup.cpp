#include "instance/InstanceSetup.h"

#include <string>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/ExePath.h"
#include "config/RunFacts.h"
#include "instance/HandOver.h"
#include "instance/InstancePid.h"
#include "instance/SemaphoreNames.h"
#include "platform/PlatformSemaphore.h"
#include "report/Log.h"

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

void takeSingleInstance(const std::string& pathKey, const std::string& plainName) {
    logDebug("single instance mode");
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
        return;
    }
    platform::closeSemaphore(opening.handle);
    handOver(pathKey, plainName);
}

}  // namespace

void setUpInstance() {
    std::string plainName = plainSemaphoreName(exePath());
    if (getConfigInt(key::kSingleInstance) == 0)
        takeFirstFreeNumber(plainName);
    else
        takeSingleInstance(instancePathKey(exePath()), plainName);
}
