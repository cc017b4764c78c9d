/*
 * Gives each test semaphore names prefixed with its scratch directory's unique name, plus a
 * private "run" directory set as XDG_RUNTIME_DIR. The destructor restores or unsets
 * XDG_RUNTIME_DIR.
 */
#include "SemaphoreSandbox.h"

#include <cstdlib>

namespace testing_support {

SemaphoreSandbox::SemaphoreSandbox()
    : unique_(dir_.path().filename().string() + "_"), hadRuntimeDir_(std::getenv("XDG_RUNTIME_DIR") != nullptr) {
    if (hadRuntimeDir_) savedRuntimeDir_ = std::getenv("XDG_RUNTIME_DIR");
    setEnv("XDG_RUNTIME_DIR", (dir_.path() / "run").string());
    std::filesystem::create_directory(dir_.path() / "run");
}

SemaphoreSandbox::~SemaphoreSandbox() {
    if (hadRuntimeDir_)
        setEnv("XDG_RUNTIME_DIR", savedRuntimeDir_);
    else
        unsetEnv("XDG_RUNTIME_DIR");
}

}  // namespace testing_support
