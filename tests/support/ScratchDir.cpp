#include "ScratchDir.h"

#include <random>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace testing_support {

namespace {

#ifdef _WIN32

std::filesystem::path makeDirectory(const std::filesystem::path& parent, const std::string& prefix) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = parent / (prefix + "-" + std::to_string(seed()));
        if (CreateDirectoryW(candidate.wstring().c_str(), nullptr)) return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot make a scratch directory below " + parent.string());
}

std::vector<std::wstring> entriesOf(const std::wstring& directory) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// GetFileAttributesW describes a reparse point itself, not its target; RemoveDirectoryW on a junction or a directory
// link removes the link.
void removeEntry(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        for (const std::wstring& name : entriesOf(path)) removeEntry(path + L"\\" + name);
    RemoveDirectoryW(path.c_str());
}

#else

// Digits, not mkdtemp's mixed-case letters: the Windows launcher lower-cases the paths it reports, and the tests
// compare them with the workspace's own.
std::filesystem::path makeDirectory(const std::filesystem::path& parent, const std::string& prefix) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = parent / (prefix + "-" + std::to_string(seed()));
        if (mkdir(candidate.c_str(), 0700) == 0) return candidate;
        if (errno != EEXIST) break;
    }
    throw std::runtime_error("cannot make a scratch directory below " + parent.string());
}

std::vector<std::string> entriesOf(int directory) {
    std::vector<std::string> names;
    int listing = dup(directory);
    if (listing < 0) return names;
    DIR* stream = fdopendir(listing);
    if (!stream) {
        close(listing);
        return names;
    }
    while (dirent* entry = readdir(stream)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(stream);
    return names;
}

// The directory `name` inside `parent`, opened without following a link; one a test left without permissions is
// made the owner's again through a handle on the directory itself, so a link swapped in is never changed.
int openDirectoryBelow(int parent, const std::string& name) {
    int directory = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory >= 0 || errno != EACCES) return directory;
    int handle = openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return -1;
    chmod(("/proc/self/fd/" + std::to_string(handle)).c_str(), S_IRWXU);
    close(handle);
    return openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void removeEntriesOf(int directory) {
    for (const std::string& name : entriesOf(directory)) {
        // Anything but a directory (a link to one included) goes with unlinkat; a directory is emptied first.
        if (unlinkat(directory, name.c_str(), 0) == 0) continue;
        int child = openDirectoryBelow(directory, name);
        if (child < 0) continue;
        removeEntriesOf(child);
        close(child);
        unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    }
}

void removeEntry(const std::filesystem::path& path) {
    if (unlink(path.c_str()) == 0) return;
    int parent =
        open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    std::string name = path.filename().string();
    int directory = openDirectoryBelow(parent, name);
    if (directory >= 0) {
        removeEntriesOf(directory);
        close(directory);
        unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    }
    close(parent);
}

#endif

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix, const std::filesystem::path& parent)
    : path_(makeDirectory(parent, prefix)) {}

void ScratchDir::removeTree(const std::filesystem::path& path) {
    std::filesystem::path target = path.has_filename() ? path : path.parent_path();
    if (target.empty()) return;
#ifdef _WIN32
    removeEntry(target.wstring());
#else
    removeEntry(target);
#endif
}

}  // namespace testing_support
