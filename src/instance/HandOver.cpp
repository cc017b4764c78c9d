#include "instance/HandOver.h"

#include <cstdint>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/StartupState.h"
#include "desktop/TopWindows.h"
#include "instance/CommandLineTail.h"
#include "instance/HandOverFile.h"
#include "instance/InstancePid.h"
#include "instance/RunningInstance.h"
#include "instance/SemaphoreNames.h"
#include "paths/Paths.h"
#include "paths/TempDir.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

// Gives the notification semaphore back before the process ends with a
// message, so that starts waiting behind this one are not stuck for ever.
[[noreturn]] void failHandOver(platform::SemaphoreHandle notification, const char* detail) {
    releaseHandOverTurn(notification);
    failWithMessage(message::kInternalError, detail);
}

[[noreturn]] void refuseHandOver(platform::SemaphoreHandle notification, const std::string& text) {
    if (notification != platform::kNoSemaphore) releaseHandOverTurn(notification);
    logError("%s", text.c_str());
    failWithText(text + fixed_text::kNothingHandedOver);
}

// The file's content; one the running instance would not read ends this start before anything is handed over.
std::string fileContent(const std::vector<std::u16string>& launchArgs) {
    std::vector<std::u16string> arguments = handOverArguments(launchArgs, getConfigInt(key::kVmJSwitches) != 0);
    std::u16string tail, unwritable;
    if (!handOverTail(tail, unwritable)) tail.clear();
    std::string bytes = handOverFileBytes(firstLineFor(tail, arguments), arguments, startDirectory());
    if (bytes.size() > kMaxHandOverFileBytes)
        refuseHandOver(platform::kNoSemaphore, fixed_text::kHandOverTooLong + std::to_string(bytes.size()) +
                                                   fixed_text::kHandOverTooLongMiddle +
                                                   std::to_string(kMaxHandOverFileBytes) +
                                                   fixed_text::kHandOverTooLongEnd);
    return bytes;
}

// The running instance has gone: a file an earlier start left for it will never be read, and a later instance
// that gets the same process number must not be handed it.
void removeUnreadFile(const std::string& file) {
    if (pathExists(file) && !platform::deleteFile(file)) logDebug("removing the unread file failed");
}

// Takes the file back from the running instance. True when it was still there: then nobody has the arguments.
// The instance takes a file by moving it away, so only one of the two can have it.
bool withdraw(const std::string& file) { return platform::deleteFile(file) || pathExists(file); }

// The running instance as recorded now: a start that waited its turn may find that a new instance has replaced
// the one it saw first.
std::string currentHandOverFile(const std::string& pathKey, uint32_t& pid, std::string file) {
    uint32_t now = readInstancePid(pathKey);
    if (now == pid) return file;
    pid = now;
    logDebug("other pid %d", static_cast<int>(pid));
    file = handOverFileName(pid);
    logDebug("notification via %s", file.c_str());
    return file;
}

// False when the running instance ended before it took the file (the file is withdrawn then).
bool writeAndAwaitPickUp(const std::string& file, const std::string& bytes, const std::string& plainName,
                         platform::SemaphoreHandle notification) {
    uint32_t error = 0;
    HandOverFileResult result = writeHandOverFile(file, bytes, error);
    if (result == HandOverFileResult::NotCreated) {
        logDebug("CreateFile failed %d", static_cast<int>(error));
        failHandOver(notification, message::detail::kHandOverFileCreate);
    }
    if (result == HandOverFileResult::NotWritten) {
        logError("WriteFile failed %d", static_cast<int>(error));
        failHandOver(notification, message::detail::kHandOverFileWrite);
    }
    logDebug("waiting for file deletion");
    FileWait waited = waitWhileFileExists(file, plainName);
    if (waited == FileWait::FileGone || !withdraw(file)) return true;
    if (waited == FileWait::InstanceEnded) return false;
    refuseHandOver(notification, fixed_text::kHandOverNotTaken);
}

}  // namespace

void releaseHandOverTurn(platform::SemaphoreHandle notification) {
    if (!platform::releaseSemaphore(notification))
        logDebug("release semaphore failed %d", static_cast<int>(platform::lastErrorCode()));
}

platform::SemaphoreHandle handOver(const std::string& pathKey, const std::string& plainName,
                                   const std::vector<std::u16string>& launchArgs) {
    std::string bytes = fileContent(launchArgs);
    uint32_t pid = readInstancePid(pathKey);
    logDebug("other pid %d", static_cast<int>(pid));
    bringWindowsToFront(pid, true);
    std::string file = handOverFileName(pid);
    logDebug("notification via %s", file.c_str());
    if (file.empty()) refuseHandOver(platform::kNoSemaphore, fixed_text::kHandOverNoDirectory);

    platform::SemaphoreOpening opening = platform::createOrOpenSemaphore(notificationSemaphoreName(plainName));
    platform::SemaphoreHandle notification = opening.handle;
    if (notification == platform::kNoSemaphore)
        logDebug("semaphore creation failed %d", static_cast<int>(opening.code));
    logDebug("waiting for notification semaphore");
    int32_t waited = notification == platform::kNoSemaphore ? -1 : platform::waitForSemaphore(notification);
    logDebug("wait returned %d", static_cast<int>(waited));
    file = currentHandOverFile(pathKey, pid, file);

    if (!mainInstanceAlive(plainName)) return notification;
    if (waitWhileFileExists(file, plainName) == FileWait::InstanceEnded) {
        removeUnreadFile(file);
        return notification;
    }
    if (!writeAndAwaitPickUp(file, bytes, plainName, notification)) return notification;

    releaseHandOverTurn(notification);
    logDebug("exiting");
    exitWithCode(0);
}
