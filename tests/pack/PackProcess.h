// Running the built zelto-pack executable as a separate process.
#pragma once

#include <string>
#include <vector>

namespace pack_test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string standardError;
};

// Runs zelto-pack with `arguments` in `directory`; standard output is discarded. Unless
// `withRuntime`, "--no-runtime" goes first, so the block holds only what the test gave.
ProcessResult runPackProcess(const std::vector<std::string>& arguments, const std::string& directory,
                             bool withRuntime = false);

}  // namespace pack_test
