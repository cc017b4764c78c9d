#include "payload/TempDirRemoval.h"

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

std::string gDirectory;  // main thread only
bool gHookAdded = false;

void removeTree(const std::string& directory, int depth) {
    for (const platform::DirectoryEntry& entry : platform::listDirectory(directory)) {
        std::string path = pathIn(directory, entry.name);
        if (entry.isDirectory && !entry.isLink && depth < kMaxDepth) removeTree(path, depth + 1);
        if (entry.isDirectory) {
            platform::removeDirectory(path);
        } else {
            platform::deleteFile(path);
        }
    }
    platform::removeDirectory(directory);
}

}  // namespace

void removeDirectoryTree(const std::string& directory) { removeTree(directory, 0); }

void removeAtEveryEnding(const std::string& directory) {
    gDirectory = directory;
    platform::removeOnTermination(directory);
    if (!gHookAdded) addBeforeExitHook(removeLauncherTempDirectory);
    gHookAdded = true;
}

void removeLauncherTempDirectory() {
    if (gDirectory.empty()) return;
    platform::keepOnTermination();
    // Windows cannot delete the lock file while this process still marks the directory as in use.
    platform::releaseTempDirectoryMark();
    logDebug("removing %s", gDirectory.c_str());
    // The Java side may still be adding its lock file while the VM lives: a file that came in meanwhile gets another
    // pass.
    for (int pass = 0; pass < kRemovalPasses && platform::findFile(gDirectory, nullptr); ++pass)
        removeTree(gDirectory, 0);
    gDirectory.clear();
}
