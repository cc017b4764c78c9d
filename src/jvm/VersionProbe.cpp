#include "jvm/VersionProbe.h"

#include <cstdio>

#include "jvm/VersionCache.h"
#include "paths/ProgramPath.h"
#include "paths/TempDir.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformProcess.h"
#include "platform/PlatformTermination.h"
#include "report/Log.h"
#include "state/RunState.h"

namespace {

constexpr size_t kLineLimit = 99;
// Enough for banner lines that repeat long option texts.
constexpr size_t kHeadLimit = 64 * 1024;
const char* const kVersionPrefixes[] = {"java version \"", "openjdk version \""};
// Lines a runtime prints before its version when JAVA_TOOL_OPTIONS,
// _JAVA_OPTIONS or JDK_JAVA_OPTIONS is set.
const char* const kBannerPrefixes[] = {"Picked up ", "NOTE: Picked up "};

bool isBanner(const std::string& output, size_t start) {
    for (const char* prefix : kBannerPrefixes)
        if (output.compare(start, std::string(prefix).size(), prefix) == 0) return true;
    return false;
}

// The output from its first line that is not a banner.
std::string withoutBanners(const std::string& output) {
    size_t start = 0;
    while (start < output.size() && isBanner(output, start)) {
        size_t end = output.find('\n', start);
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return output.substr(start);
}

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
    char buffer[4096];
    size_t n;
    while (head.size() < kHeadLimit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) head.append(buffer, n);
    std::fclose(file);
    return head;
}

platform::ChildCommand versionCommand(const std::string& javaExe) {
    platform::ChildCommand command;
    command.commandLine = programForCommandLine(platform::commandLinePath(javaExe)) + " -version";
    command.arguments = {javaExe, "-version"};
    return command;
}

// False when the child cannot be started; else its exit code, kStillRunning
// when it did not end in time and was terminated, and whether it crashed.
bool runChild(const platform::ChildCommand& command, const std::string& captureFile, uint32_t& exitCode,
              bool& crashed) {
    platform::ChildProcess child;
    uint32_t error = 0;
    if (!platform::startWithErrorFile(command, captureFile, child, error)) {
        logDebug("Could not create process %s > %s (error %d)", command.commandLine.c_str(), captureFile.c_str(),
                 static_cast<int>(error));
        return false;
    }
    exitCode = platform::waitForChild(child, kVersionWaitMilliseconds);
    logDebug("Exit Code %d", static_cast<int>(exitCode));
    crashed = child.crashed;
    if (exitCode == platform::kStillRunning) {
        logDebug("Terminating process");
        platform::terminateChild(child, 1);
    }
    platform::closeChild(child);
    return true;
}

// A runtime that answered with its version and then failed is marked "1.0.0"
// until it changes. Nothing is recorded when the failure may not be the
// runtime's own: a crash, or no version line at all (a library planted where
// the child looked, a damaged environment), would otherwise stick to a good
// runtime for every later start.
void markFailedRuntime(const std::string& javaExe, uint64_t lastWriteTime, bool crashed, const std::string& output) {
    std::string ignored;
    if (crashed || !parseVersionOutput(output, ignored)) {
        logDebug("version probe failed without a version: not cached");
        return;
    }
    writeCachedVersion(javaExe, lastWriteTime, "1.0.0");
}

}  // namespace

bool parseVersionOutput(const std::string& output, std::string& version) {
    std::string line = firstLine(withoutBanners(output));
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
    platform::deleteOnTermination(captureFile);  // the probe can take long: a Ctrl-C meanwhile leaves nothing
    uint32_t exitCode = 0;
    bool crashed = false;
    bool found = false;
    if (runChild(versionCommand(javaExe), captureFile, exitCode, crashed)) {
        if (exitCode == 0) {
            found = parseVersionOutput(readHead(captureFile), version);
            if (found) logDebug("Java version: %s", version.c_str());
        } else if (exitCode != platform::kStillRunning) {
            markFailedRuntime(javaExe, lastWriteTime, crashed, readHead(captureFile));
        }
    }
    platform::deleteFile(captureFile);
    platform::deleteOnTermination("");
    return found;
}
