/*
 * Creates one scratch directory per process on first request. An exit handler deletes the
 * ScratchDir that owns it, while its path string is never freed. writeWholeFile reports a failed
 * open, write or close as false.
 */
#include "Scratch.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ScratchDir.h"

namespace fuzz {

namespace {

testing_support::ScratchDir* gScratch = nullptr;

void removeScratch() { delete gScratch; }

testing_support::ScratchDir* makeScratch() {
    try {
        return new testing_support::ScratchDir("zelto-fuzz");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zelto fuzz: no scratch directory: %s\n", failure.what());
        std::abort();
    }
}

}  // namespace

// The name is kept apart from the directory: the removal at exit ends the directory, not the name.
const std::string& scratchDirectory() {
    static const std::string* directory = [] {
        gScratch = makeScratch();
        // Registered only after gScratch is set, so removeScratch always deletes the object made
        // here.
        std::atexit(removeScratch);
        return new std::string(gScratch->path().string());
    }();
    return *directory;
}

std::string scratchFile(const std::string& name) { return scratchDirectory() + "/" + name; }

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is evaluated first, so the file is closed even when the write came up short.
    return std::fclose(file) == 0 && written;
}

}  // namespace fuzz
