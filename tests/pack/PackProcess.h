// Running the built zelto-pack executable as a separate process.
#pragma once

#include <string>
#include <vector>

namespace pack_test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string standardError;
};

// Runs zelto-pack with `arguments` in `directory`; standard output is discarded.
ProcessResult runPackProcess(const std::vector<std::string>& arguments, const std::string& directory);

}  // namespace pack_test
