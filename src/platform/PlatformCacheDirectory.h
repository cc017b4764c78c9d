// The operating-system seam: the per-user cache of extracted payloads.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// This user's directory for cached payloads: $XDG_CACHE_HOME/zelto/cache (else
// ~/.cache/zelto/cache) or %LOCALAPPDATA%\zelto\cache. Missing levels are made
// for this user alone; the zelto level and the cache level must be this user's
// own (as the lock directory is): a link, another user's directory or one that
// others may write gives the empty text, and nothing is cached.
std::string payloadCacheDirectory();

// True when `path` itself (never a link's target) is a directory of this user's
// that no one else may write. Nothing is created.
bool isOwnPrivateDirectory(const std::string& path);

// True when `path` itself (never a link's target) is a regular file of this
// user's that no one else may write.
bool isOwnPrivateFile(const std::string& path);

// Makes a file the process created readable and writable by its owner only (a file another program wrote into the
// user's private cache, with that program's own mode). Windows: the file takes its private folder's access list, so
// there is nothing to change.
bool restrictToOwner(const std::string& path);

// Renames a file, a directory or a link itself within one directory; false when
// it could not (on Windows also when `to` exists; on POSIX systems an empty
// directory at `to` is replaced).
bool renamePath(const std::string& from, const std::string& to);

// The size of the regular file `path` names, without following a link; -1 when
// there is none.
int64_t regularFileSize(const std::string& path);

// Sets the last-write time of a file to now.
bool touchFile(const std::string& path);
// Now, counted as findFile's last-write times are (100-ns ticks since 1601).
uint64_t currentFileTime();

// Removes `path` when it is a link (a symbolic link or a junction), never its
// target; false when it is anything else or could not be removed.
bool removeLink(const std::string& path);

}  // namespace platform
