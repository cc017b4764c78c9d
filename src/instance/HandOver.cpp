#include "instance/HandOver.h"

#include <cstdint>

#include "catalogue/Catalogue.h"
#include "config/StartupState.h"
#include "desktop/TopWindows.h"
#include "instance/CommFile.h"
#include "instance/CommandLineTail.h"
#include "instance/InstancePid.h"
#include "instance/RunningInstance.h"
#include "instance/SemaphoreNames.h"
#include "paths/Paths.h"
#include "paths/TempDir.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformSemaphore.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

void releaseNotification(platform::SemaphoreHandle notification) {
    if (!platform::releaseSemaphore(notification))
        logDebug("release semaphore failed %d", static_cast<int>(platform::lastErrorCode()));
}

// Gives the notification semaphore back before the process ends with a
// message, so that starts waiting behind this one are not stuck for ever.
[[noreturn]] void failHandOver(platform::SemaphoreHandle notification, const char* detail) {
    releaseNotification(notification);
    failWithMessage(message::kInternalError, detail);
}

// The tail to hand over; an argument the running instance could not get back
// unchanged ends this start before anything is handed over.
std::u16string checkedTail() {
    std::u16string tail, unwritable;
    if (handOverTail(tail, unwritable)) return tail;
    std::string shown = platform::utf16ToFileText(unwritable, nullptr);
    logError("argument holds both quote characters: %s", shown.c_str());
    failWithText("The argument " + shown +
                 " holds both a double and a single quote, so it cannot be handed over to the running "
                 "application. Nothing was handed over.");
}

// The running instance has gone: a file an earlier start left for it will never be read, and a later instance
// that gets the same process number must not be handed it.
void removeUnreadFile(const std::string& file) {
    if (pathExists(file) && !platform::deleteFile(file)) logDebug("removing the unread file failed");
}

void writeAndAwaitPickUp(const std::string& file, const std::u16string& tail, const std::string& plainName,
                         platform::SemaphoreHandle notification) {
    uint32_t error = 0;
    CommFileResult result = writeCommFile(file, tail, startDirectory(), error);
    if (result == CommFileResult::NotCreated) {
        logDebug("CreateFile failed %d", static_cast<int>(error));
        failHandOver(notification, message::detail::kCommFileCreate);
    }
    if (result == CommFileResult::NotWritten) {
        logError("WriteFile failed %d", static_cast<int>(error));
        failHandOver(notification, message::detail::kCommFileWrite);
    }
    logDebug("waiting for file deletion");
    // Nobody will read the file once the running instance has gone.
    if (waitWhileFileExists(file, plainName)) platform::deleteFile(file);
}

}  // namespace

void handOver(const std::string& pathKey, const std::string& plainName) {
    std::u16string tail = checkedTail();
    uint32_t pid = readInstancePid(pathKey);
    logDebug("other pid %d", static_cast<int>(pid));
    bringWindowsToFront(pid, true);
    std::string file = commFileName(pid);
    logDebug("notification via %s", file.c_str());
    if (file.empty()) {
        logError("no private directory for the hand-over: nothing handed over");
        exitWithCode(0);
    }

    platform::SemaphoreOpening opening = platform::createOrOpenSemaphore(notificationSemaphoreName(plainName));
    platform::SemaphoreHandle notification = opening.handle;
    if (notification == platform::kNoSemaphore)
        logDebug("semaphore creation failed %d", static_cast<int>(opening.code));
    logDebug("waiting for notification semaphore");
    int32_t waited = notification == platform::kNoSemaphore ? -1 : platform::waitForSemaphore(notification);
    logDebug("wait returned %d", static_cast<int>(waited));

    if (!mainInstanceAlive(plainName) || waitWhileFileExists(file, plainName))
        removeUnreadFile(file);
    else
        writeAndAwaitPickUp(file, tail, plainName, notification);

    releaseNotification(notification);
    logDebug("exiting");
    exitWithCode(0);
}
