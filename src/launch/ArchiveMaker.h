// The detached maker of an ahead-of-time cache: the launcher started again by a
// start that recorded a successful run. It runs the runtime's `java` to assemble
// the cache from the recording at low priority, after the user's process has
// ended, and puts the finished archive in place only when that succeeded.
#pragma once

#include <string>
#include <vector>

// The argument that, with kArchiveMakerVariable set in the environment, makes a
// launcher process the maker: an application's own arguments never do both.
constexpr const char* kArchiveMakerFlag = "--zelto-internal-make-startup-archive";
constexpr const char* kArchiveMakerVariable = "ZELTO_INTERNAL_ARCHIVE_MAKER";
// The ahead-of-time cache inside its entry.
constexpr const char* kAotCacheFile = "startup.aot";

// True when this process was started as the maker (`arguments` without the program).
bool isArchiveMakerCall(const std::vector<std::string>& arguments);

// Assembles the archive: `arguments` are the flag, the entry to publish, the
// fresh directory holding the recording, then the java command. The exit code is
// 0 when the archive was put in place.
int runArchiveMaker(const std::vector<std::string>& arguments);

// Starts the maker for a recording in `fresh`, detached; false when it could not be started.
bool startArchiveMaker(const std::string& entry, const std::string& fresh, const std::vector<std::string>& java);

// What the marker of a complete entry holds: the archive's size and the hash of its
// start (the header the VM checks everything else by); empty when it cannot be read.
std::string archiveFingerprint(const std::string& archive);

// Writes the marker that makes an entry complete (the archive's fingerprint) and renames
// `fresh` to `entry`; when another start was first, its archive stays and ours
// goes. False when nothing of ours was put in place.
bool publishArchive(const std::string& fresh, const std::string& entry, const std::string& archiveName);
