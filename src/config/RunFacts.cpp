/*
 * Getters and setters over fields of the run state. A setter copies the text in, and a getter
 * returns a reference into the run state, so a reference taken early sees every later set of that
 * same field.
 */
#include "config/RunFacts.h"

#include "state/RunState.h"

const std::string& getJvmHome() { return runState().jvmHome; }

void setJvmHome(const std::string& home) { runState().jvmHome = home; }

const std::string& jvmLibraryPath() { return runState().jvmLibrary; }

void setJvmLibraryPath(const std::string& path) { runState().jvmLibrary = path; }

const std::string& launcherTempDirectory() { return runState().launcherTempDirectory; }

void setLauncherTempDirectory(const std::string& directory) { runState().launcherTempDirectory = directory; }

const std::string& payloadCacheEntry() { return runState().payloadCacheEntry; }

void setPayloadCacheEntry(const std::string& directory) { runState().payloadCacheEntry = directory; }

const std::string& includedFilesDirectory() {
    // The choice is made on each call. A reference from an earlier call keeps pointing at the
    // field it chose, even after a cache entry is set later.
    return runState().payloadCacheEntry.empty() ? runState().launcherTempDirectory : runState().payloadCacheEntry;
}

const std::string& instanceSemaphoreName() { return runState().instanceSemaphoreName; }

void setInstanceSemaphoreName(const std::string& name) { runState().instanceSemaphoreName = name; }
