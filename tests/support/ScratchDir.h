// The one way every test suite makes and removes a scratch directory: fresh, private, and removed whole without ever
// following a link that a test (or the program under test) planted inside it.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class ScratchDir {
public:
    // A new directory "<prefix>-<random>" below `parent` (the system's temporary directory unless given), readable and
    // writable by its owner alone (0700) where modes exist. Throws std::runtime_error when none can be made.
    explicit ScratchDir(const std::string& prefix,
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~ScratchDir() { removeTree(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Removes `path` and everything below it. A link (or a Windows junction) is removed itself, never followed, and
    // a directory a test left without permissions is opened up first. What still cannot be removed is left.
    static void removeTree(const std::filesystem::path& path);

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
