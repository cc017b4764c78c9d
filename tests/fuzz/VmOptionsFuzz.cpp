// The VM options file reader with its includes. The input holds up to four
// files separated by NUL bytes; they are written as a.vmoptions to d.vmoptions
// in the scratch directory, which is the current directory, so that
// "-include-options b.vmoptions" lines find each other. a.vmoptions is read the
// way key 123 includes a file, then the class path is composed.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FreshRunState.h"
#include "FuzzCheck.h"
#include "Scratch.h"
#include "launch/ClassPath.h"
#include "launch/VmOptions.h"
#include "platform/Platform.h"
#include "report/Messages.h"

namespace {

const char* const kFileNames[] = {"a.vmoptions", "b.vmoptions", "c.vmoptions", "d.vmoptions"};

void writeFiles(const std::string& input) {
    size_t start = 0;
    for (const char* name : kFileNames) {
        size_t end = start <= input.size() ? input.find('\0', start) : std::string::npos;
        std::string text = start <= input.size() ? input.substr(start, end - start) : std::string();
        FUZZ_CHECK(fuzz::writeWholeFile(name, text));
        start = end == std::string::npos ? input.size() + 1 : end + 1;
    }
}

// Include names are relative to the current directory: the scratch directory
// while an input runs, so that the fuzzer's own relative paths keep working.
class InScratchDirectory {
public:
    InScratchDirectory() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        FUZZ_CHECK(previous_ >= 0 && chdir(fuzz::scratchDirectory().c_str()) == 0);
    }
    ~InScratchDirectory() {
        FUZZ_CHECK(fchdir(previous_) == 0);
        close(previous_);
    }
    InScratchDirectory(const InScratchDirectory&) = delete;
    InScratchDirectory& operator=(const InScratchDirectory&) = delete;

private:
    int previous_;
};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Includes and class-path directives are applied, never passed on as options.
void checkOption(const std::string& option) {
    for (const char* directive : {"-include-options ", "-classpath ", "-classpath/p ", "-classpath/a "})
        FUZZ_CHECK(!startsWith(option, directive));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::FreshRunState fresh;
    setQuietMode();  // an unexpected fault is written to standard error, never shown in a dialog
    InScratchDirectory here;
    writeFiles(std::string(reinterpret_cast<const char*>(data), size));
    VmOptionState state;
    dispatchVmOption(state, "-include-options a.vmoptions");
    FUZZ_CHECK(state.openFiles.empty());
    for (const std::string& option : state.options) checkOption(option);
    std::string classPath = composeClassPath(state);
    FUZZ_CHECK(startsWith(classPath, "-Djava.class.path="));
    // An empty entry would put the current directory on the class path.
    std::string entries = classPath.substr(18);
    const std::string separator(1, platform::kPathListSeparator);
    FUZZ_CHECK(!startsWith(entries, separator.c_str()));
    FUZZ_CHECK(entries.empty() || entries.back() != separator[0]);
    FUZZ_CHECK(entries.find(separator + separator) == std::string::npos);
    return 0;
}
