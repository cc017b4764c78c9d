/*
 * Copies the fake java and unpack200 programs, which sit beside the test executable, into
 * directories laid out like a runtime. It steers them through a fake-java.txt file written next to
 * them and counts their runs from the fake-java.runs file there. endWaitsWhenFakeJavaHangs
 * replaces the seam's waitForChild with a wait that polls in short slices. That wait also stops
 * early once the fake-java.hanging marker shows up in the given directory.
 */
#include "FakeRuntime.h"

#include <fstream>

#include "TestFiles.h"
#include "paths/Paths.h"
#include "platform/PlatformCalls.h"

namespace testing_support {
namespace {

// Only Windows adds the .exe suffix to a fixture's file name.
std::filesystem::path fixture(const std::string& stem) {
#ifdef _WIN32
    return std::filesystem::path(exeDirectory()) / (stem + ".exe");
#else
    return std::filesystem::path(exeDirectory()) / stem;
#endif
}

std::string copyFixture(const std::string& stem, const std::filesystem::path& directory, const std::string& name) {
    std::filesystem::create_directories(directory);
    std::filesystem::path target = directory / name;
    std::filesystem::copy_file(fixture(stem), target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

// The marker's path is set by endWaitsWhenFakeJavaHangs and checked after every slice of a wait.
std::filesystem::path hangingMarker;

// Each slice goes through the original call, not systemCalls(), which now points at this function.
// The caller's limit is checked only after a slice, so a limit can be overrun by up to one slice.
// With 50 ms, the wait ends once waited reaches 60 ms, after four slices (about 80 ms). With
// kWaitForever, only the child's end or the marker stops it.
uint32_t waitUntilEndedOrHanging(platform::ChildProcess& child, uint32_t milliseconds) {
    const uint32_t slice = 20;
    for (uint32_t waited = 0;; waited += slice) {
        uint32_t code = platform::originalSystemCalls().waitForChild(child, slice);
        if (code != platform::kStillRunning) return code;
        // The probes run one at a time: the marker belongs to the child waited for now, and is taken away so that
        // the next child is waited for on its own.
        std::error_code error;
        if (std::filesystem::remove(hangingMarker, error)) return platform::kStillRunning;
        if (milliseconds != platform::kWaitForever && waited >= milliseconds) return platform::kStillRunning;
    }
}

}  // namespace

void endWaitsWhenFakeJavaHangs(const std::filesystem::path& directory) {
    hangingMarker = directory / "fake-java.hanging";
    platform::systemCalls().waitForChild = waitUntilEndedOrHanging;
}

std::string javaName() {
#ifdef _WIN32
    return "java.exe";
#else
    return "java";
#endif
}

std::string installFakeJava(const std::filesystem::path& directory, const std::string& name) {
    return copyFixture("fake_java", directory, name);
}

std::string installFakeUnpack200(const std::filesystem::path& directory) {
#ifdef _WIN32
    return copyFixture("fake_unpack200", directory, "unpack200.exe");
#else
    return copyFixture("fake_unpack200", directory, "unpack200");
#endif
}

// Each '\n'-ended piece of firstLine becomes a before= line, and the rest becomes the line= value.
// For example, "A\nB" with exit code 3 writes "before=A", "line=B" and "exit=3".
void setFakeJavaOutput(const std::filesystem::path& directory, const std::string& firstLine, int exitCode) {
    std::string config;
    size_t start = 0;
    for (size_t end; (end = firstLine.find('\n', start)) != std::string::npos; start = end + 1)
        config += "before=" + firstLine.substr(start, end - start) + "\n";
    writeBytes((directory / "fake-java.txt").string(),
               config + "line=" + firstLine.substr(start) + "\nexit=" + std::to_string(exitCode) + "\n");
}

void setFakeJavaCrashing(const std::filesystem::path& directory, const std::string& firstLine) {
    writeBytes((directory / "fake-java.txt").string(), "line=" + firstLine + "\ncrash=1\n");
}

void setFakeJavaHanging(const std::filesystem::path& directory) {
    writeBytes((directory / "fake-java.txt").string(), "hang=1\n");
}

// The file holds one line per run, and a missing file counts as zero runs.
int fakeJavaRuns(const std::filesystem::path& directory) {
    return static_cast<int>(readLines(directory / "fake-java.runs").size());
}

std::string makeJavaHome(const std::filesystem::path& home, const std::string& version) {
    std::string java = installFakeJava(home / "bin");
    setFakeJavaOutput(home / "bin", "java version \"" + version + "\"");
    return java;
}

// A trailing carriage return is dropped so that CRLF files read the same. An unreadable file gives
// an empty list.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testing_support
