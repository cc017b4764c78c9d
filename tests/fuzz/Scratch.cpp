#include "Scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDirectory(), ignored);
}

std::string makeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelto-fuzz-XXXXXX").string();
    if (!mkdtemp(&pattern[0])) {
        std::perror("zelto fuzz: no scratch directory");
        std::abort();
    }
    return pattern;
}

}  // namespace

// Never destroyed: the removal at exit still needs the name.
const std::string& scratchDirectory() {
    static const std::string* directory = [] {
        auto* made = new std::string(makeScratch());
        std::atexit(removeScratch);
        return made;
    }();
    return *directory;
}

std::string scratchFile(const std::string& name) { return scratchDirectory() + "/" + name; }

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace fuzz
