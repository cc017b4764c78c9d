// Lists of directories that reach an environment a loader or a VM searches
// (PATH, LD_LIBRARY_PATH and through it java.library.path). An empty entry means
// the current directory to the dynamic loader and to the Java VM, and a relative
// one a directory below it: a library or program planted where the user happens
// to start from would be loaded. A DirectoryList can only be made by cleaning a
// text, so no such entry ever gets into one, however the text was written
// (configured, expanded from a variable, inherited).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Where this platform's loader splits a list: on Linux both ':' (the loader's
// own separator) and ';' (the configuration's), on Windows ';'.
bool separatesDirectoryList(char c);
// An entry that names the same directory whatever the current directory is: on
// Linux one that begins with '/' (a leading double quote is part of a name
// there, so "\"/usr/lib" is relative); on Windows a drive with a separator
// ("C:\", "C:/") or a network name ("\\server"), optionally after a double
// quote, which no Windows name can hold.
bool isAnchoredDirectory(const std::string& entry);

class DirectoryList {
public:
    DirectoryList() = default;
    // The anchored entries of `text`, split wherever the loader would split it.
    explicit DirectoryList(const std::string& text);

    void append(const DirectoryList& more);
    bool empty() const { return entries_.empty(); }
    const std::vector<std::string>& entries() const { return entries_; }
    // The entries joined by the platform's path-list separator.
    std::string text() const;
    // The non-empty entries that were not kept, for the log.
    const std::vector<std::string>& leftOut() const { return leftOut_; }

private:
    std::vector<std::string> entries_;
    std::vector<std::string> leftOut_;
};

}  // namespace platform
