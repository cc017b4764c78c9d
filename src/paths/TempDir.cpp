#include "paths/TempDir.h"

#include "catalogue/Catalogue.h"
#include "catalogue/TempDirectoryName.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

std::string parentOf(const std::string& directory) {
    size_t cut = directory.find_last_of(platform::kPathSeparator);
    return cut == std::string::npos ? directory : directory.substr(0, cut + 1);
}

// The user's own part of a candidate (Platform: a private sub-directory where
// the candidate is shared), when something can be created in it.
bool ownPartUsable(const std::string& directory, std::string& own) {
    if (!platform::userTempDirectory(directory, own)) {
        logDebug("temp dir %s refused: not this user's alone", own.c_str());
        return false;
    }
    return isDirWritable(own);
}

// The system's choice is used unless its long name cannot be written in the
// 8-bit code page, it does not exist, or nothing can be created in it.
bool systemChoiceUsable(const std::string& directory, std::string& own) {
    std::string longForm;
    if (!platform::longPathOf(directory, longForm)) return false;
    return longForm.find('?') == std::string::npos && ownPartUsable(directory, own);
}

}  // namespace

std::string findTempDir() {
    std::string directory = platform::systemTempPath();
    if (directory.empty()) {
        directory = platform::homeDirectory();
        logDebug("No temp dir defined. Using home %s", directory.c_str());
    }
    std::string own;
    if (systemChoiceUsable(directory, own)) return own;
    for (const platform::TempCandidate& candidate : platform::tempDirFallbacks()) {
        if (candidate.createIfParentWritable) {
            if (!isDirWritable(parentOf(candidate.directory))) continue;
            platform::makeDirectory(candidate.directory);
        }
        if (ownPartUsable(candidate.directory, own)) return own;
    }
    failWithMessage(message::kNoTempDirectory, nullptr);
}

bool tempFileName(std::string& path) { return platform::createTempFile(findTempDir(), temp_name::kFilePrefix, path); }

// A file in a shared temporary directory could be created first by another
// user and read as a hand-over: where the system has a private directory the
// file lies there, and where it has none and the temporary directory is shared
// there is no such file. In the user's own temporary directory no separator is
// inserted: every launcher and the Java side form the name alike.
std::string handOverFileName(uint32_t processId) {
    std::string name = temp_name::handOverFileName(processId);
    std::string directory;
    if (platform::privateDirectory(directory)) return directory + platform::kPathSeparator + name;
    if (!platform::kTempDirectoryIsPerUser) return {};
    return findTempDir() + name;
}
