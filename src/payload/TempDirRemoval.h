// The launcher temp directory removed at every ending the launcher controls.
#pragma once

#include <functional>
#include <string>

// From now on `directory` is removed when the launcher ends the process itself
// (after any message is closed) or a termination request ends it before the
// Java VM takes such requests over.
void removeAtEveryEnding(const std::string& directory);
// Removes the directory now, with everything inside it (links are removed,
// never followed); nothing when there is none. A file still held open (on
// Windows) stays for a later start's clean-up.
void removeLauncherTempDirectory();
// Removes a directory with everything inside it; links are removed, never followed.
void removeDirectoryTree(const std::string& directory);
// The same, but once `pastDeadline()` answers true (asked before each entry) the rest stays for a later start.
// True when the directory is gone.
bool removeDirectoryTreeUntil(const std::string& directory, const std::function<bool()>& pastDeadline);
