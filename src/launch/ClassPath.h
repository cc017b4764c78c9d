// Composition of the class path option.
#pragma once

#include <string>
#include <vector>

struct VmOptionState;

// "-Djava.class.path=" with the prepend part, the archives among the included
// files (from the launcher temp directory or the cache entry), the suite runtime archive, the replacement or the
// configured entries (key 121), and the append part.
std::string composeClassPath(const VmOptionState& state);

// Appends the entries of key 121; a required entry that is missing ends the
// process with message 1006 (or 1008 for an undefined variable).
void addClassPathEntries(std::string& classPath);
// Appends every file of the directory with the extension (with `onlyThese`,
// only those it names); false when the directory does not exist.
bool addArchivesOfDirectory(std::string& classPath, const std::string& directory, const std::string& extension,
                            const std::vector<std::string>* onlyThese = nullptr);
