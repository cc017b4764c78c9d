// Where the lock files that stand in for named semaphores live, and how a
// semaphore name becomes a file name there.
#pragma once

#include <string>

namespace platform {
namespace lock_files {

// A file name stem for any semaphore name: letters, digits and "_.,+=@-" stay,
// every other byte (and a leading '.') becomes "%XX"; a stem that would be
// too long for a file name is cut and ends with '~' and a hash of the whole name.
std::string fileStem(const std::string& name);

// True when `directory` is (or, created mode 0700, has become) a real
// directory owned by this user that no one else can write; a symbolic link,
// another user's or a group- or world-writable directory is refused.
bool usableDirectory(const std::string& directory);

// $XDG_CACHE_HOME/zelto, else ~/.cache/zelto, made when missing; the empty text
// without an absolute home.
std::string homeCacheDirectory();

// $XDG_CACHE_HOME/zelto/locks, else ~/.cache/zelto/locks, with its parents made
// (the directory itself is left to usableDirectory); the empty text without an
// absolute home.
std::string homeFallback();

// $XDG_RUNTIME_DIR/zelto, else /tmp/zelto-<uid>, else the home directory's
// one: the first usable one, or the empty text.
std::string directory();

}  // namespace lock_files
}  // namespace platform
