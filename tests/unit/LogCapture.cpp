/*
 * Points TMP and TMPDIR at the test's directory and turns the log on through ZELTO_LOG with
 * TARVELKIN_LOG unset. It then resets the run state's log fields so the next log call decides
 * again. The destructor turns the log off and puts both saved variables back. Every query rereads
 * the file at logPath(), so it sees all lines written so far.
 */
#include "LogCapture.h"

#include <algorithm>
#include <cstdlib>

#include "FakeRuntime.h"
#include "TestFiles.h"
#include "report/Log.h"
#include "state/RunState.h"

namespace testing_support {

namespace {

bool readEnv(const char* name, std::string& value) {
    const char* found = std::getenv(name);
    if (found) value = found;
    return found != nullptr;
}

// The log as a new start finds it: undecided, so the next call decides again from the environment. Between calls the
// log file is closed.
void forgetLog() {
    RunState& state = runState();
    state.logInitialised = false;
    state.logOff.store(false);
    state.logPath.clear();
}

void restoreEnv(const char* name, bool had, const std::string& value) {
    if (had)
        setEnv(name, value);
    else
        unsetEnv(name);
}

}  // namespace

// savedTmp_ and savedTmpDir_ are declared before the flags, so they already exist when readEnv
// fills them in the flags' initialisers.
LogCapture::LogCapture(const std::filesystem::path& tempDirectory)
    : hadTmp_(readEnv("TMP", savedTmp_)), hadTmpDir_(readEnv("TMPDIR", savedTmpDir_)) {
    setEnv("TMP", tempDirectory.string());
    setEnv("TMPDIR", tempDirectory.string());
    unsetEnv("TARVELKIN_LOG");
    setEnv("ZELTO_LOG", "yes");
    forgetLog();
}

LogCapture::~LogCapture() {
    unsetEnv("ZELTO_LOG");
    forgetLog();
    restoreEnv("TMP", hadTmp_, savedTmp_);
    restoreEnv("TMPDIR", hadTmpDir_, savedTmpDir_);
}

std::vector<std::string> LogCapture::lines() const {
    if (logPath().empty()) return {};
    std::vector<std::string> all = readLines(logPath());
    // The header ends at the first empty line. For example, ["h1", "", "x"] yields ["x"], and a
    // log with no empty line yields nothing.
    auto blank = std::find(all.begin(), all.end(), std::string());
    if (blank == all.end()) return {};
    return std::vector<std::string>(blank + 1, all.end());
}

bool LogCapture::contains(const std::string& line) const { return indexOf(line) >= 0; }

int LogCapture::count(const std::string& line) const {
    std::vector<std::string> all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

// The position counts only lines after the header, as lines() returns them.
int LogCapture::indexOf(const std::string& line) const {
    std::vector<std::string> all = lines();
    auto found = std::find(all.begin(), all.end(), line);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

}  // namespace testing_support
