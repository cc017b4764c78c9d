#include "jvm/VersionProbe.h"

#include <cstdio>

#include "jvm/VersionCache.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformProcess.h"
#include "runtime/Log.h"
#include "runtime/ProgramPath.h"
#include "runtime/TempDir.h"

namespace {

uint32_t gWaitMilliseconds = kVersionWaitMilliseconds;

constexpr size_t kLineLimit = 99;
const char* const kVersionPrefixes[] = {"java version \"", "openjdk version \""};

// The first line as a text-mode read of at most 99 characters gives it.
std::string firstLine(const std::string& output) {
    std::string line;
    for (size_t i = 0; i < output.size() && line.size() < kLineLimit; ++i) {
        if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
        line += output[i];
        if (output[i] == '\n') break;
    }
    return line;
}

std::string readHead(const std::string& path) {
    std::string head;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return head;
    char buffer[2 * kLineLimit + 2];
    size_t n = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    return head.assign(buffer, n);
}

platform::ChildCommand versionCommand(const std::string& javaExe) {
    platform::ChildCommand command;
    command.commandLine = programForCommandLine(platform::commandLinePath(javaExe)) + " -version";
    command.arguments = {javaExe, "-version"};
    return command;
}

// False when the child cannot be started; else its exit code, kStillRunning
// when it did not end in time and was terminated.
bool runChild(const platform::ChildCommand& command, const std::string& captureFile, uint32_t& exitCode) {
    platform::ChildProcess child;
    uint32_t error = 0;
    if (!platform::startWithErrorFile(command, captureFile, child, error)) {
        logDebug("Could not create process %s > %s (error %d)", command.commandLine.c_str(), captureFile.c_str(),
                 static_cast<int>(error));
        return false;
    }
    exitCode = platform::waitForChild(child, gWaitMilliseconds);
    logDebug("Exit Code %d", static_cast<int>(exitCode));
    if (exitCode == platform::kStillRunning) {
        logDebug("Terminating process");
        platform::terminateChild(child, 1);
    }
    platform::closeChild(child);
    return true;
}

}  // namespace

bool parseVersionOutput(const std::string& output, std::string& version) {
    std::string line = firstLine(output);
    for (const char* prefix : kVersionPrefixes) {
        std::string start = prefix;
        if (line.compare(0, start.size(), start) != 0) continue;
        size_t close = line.find('"', start.size());
        if (close == std::string::npos || close == start.size()) return false;
        version = line.substr(start.size(), close - start.size());
        return true;
    }
    return false;
}

bool runVersionProbe(const std::string& javaExe, uint64_t lastWriteTime, std::string& version) {
    std::string captureFile;
    if (!tempFileName(captureFile)) return false;
    uint32_t exitCode = 0;
    bool found = false;
    if (runChild(versionCommand(javaExe), captureFile, exitCode)) {
        if (exitCode == 0) {
            found = parseVersionOutput(readHead(captureFile), version);
            if (found) logDebug("Java version: %s", version.c_str());
        } else if (exitCode != platform::kStillRunning) {
            writeCachedVersion(javaExe, lastWriteTime, "1.0.0");
        }
    }
    platform::deleteFile(captureFile);
    return found;
}

void setVersionWaitForTest(uint32_t milliseconds) { gWaitMilliseconds = milliseconds; }
