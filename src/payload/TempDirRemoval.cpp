#include "payload/TempDirRemoval.h"

#include <atomic>
#include <cstdlib>

#include "paths/PathIn.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformTempDirectoryLock.h"
#include "platform/PlatformTermination.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

constexpr int kMaxDepth = 16;
constexpr int kRemovalPasses =
    3;  // the application's scratch files rarely nest; a deeper tree is left to a later start

// Not in the run state: these are read by an atexit handler and a termination handler, which run after whoever owns a
// run state may have let it go (a test's fresh state ends before its process exits), so they live as long as the
// process does.
std::string gDirectory;  // set once, before anything else can end the process
std::atomic<bool> gArmed{false};
bool gHooksAdded = false;

const std::function<bool()> kNoDeadline = [] { return false; };

void removeTree(const std::string& directory, int depth, const std::string& keep,
                const std::function<bool()>& pastDeadline = kNoDeadline) {
    for (const platform::DirectoryEntry& entry : platform::listDirectory(directory)) {
        if (pastDeadline()) return;
        std::string path = pathIn(directory, entry.name);
        if (path == keep) continue;
        if (entry.isDirectory && !entry.isLink && depth < kMaxDepth) removeTree(path, depth + 1, keep, pastDeadline);
        if (entry.isDirectory) {
            platform::removeDirectory(path);
        } else {
            platform::deleteFile(path);
        }
    }
    if (keep.empty()) platform::removeDirectory(directory);
}

bool onlyHolds(const std::string& directory, const std::string& name) {
    for (const platform::DirectoryEntry& entry : platform::listDirectory(directory))
        if (entry.name != name) return false;
    return true;
}

// The C runtime's exit runs this after the Java VM is over: after main returned and the VM was destroyed, and also
// when the application (or a signal the VM took) ended the process through System.exit, where the VM calls exit()
// once every shutdown hook of the application has finished. Nothing of the application runs any more.
void removeAtExit() { removeLauncherTempDirectory(); }

}  // namespace

void removeDirectoryTree(const std::string& directory) { removeTree(directory, 0, ""); }

bool removeDirectoryTreeUntil(const std::string& directory, const std::function<bool()>& pastDeadline) {
    removeTree(directory, 0, "", pastDeadline);
    return !platform::findFile(directory, nullptr);
}

void removeAtEveryEnding(const std::string& directory) {
    gDirectory = directory;
    gArmed = true;
    platform::removeOnTermination(directory);
    if (!gHooksAdded) {
        addBeforeExitHook(removeLauncherTempDirectory);
        std::atexit(removeAtExit);
    }
    gHooksAdded = true;
}

void removeLauncherTempDirectory() {
    // The launcher's own ending and the VM's exit() may both get here: the first one removes.
    if (!gArmed.exchange(false)) return;
    platform::keepOnTermination();
    logDebug("removing %s", gDirectory.c_str());
    // The in-use file goes last: while something stays (an archive the VM still holds open on Windows), its lock,
    // free once this process has ended, tells a later start to remove the rest.
    std::string inUse = pathIn(gDirectory, platform::kInUseFileName);
    for (int pass = 0; pass < kRemovalPasses && !onlyHolds(gDirectory, platform::kInUseFileName); ++pass)
        removeTree(gDirectory, 0, inUse);
    if (!onlyHolds(gDirectory, platform::kInUseFileName)) return;
    // Windows cannot delete the lock file while this process still marks the directory as in use.
    platform::releaseTempDirectoryMark();
    removeTree(gDirectory, 0, "");
}
