// Runs a program as a real process and collects what it did.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    int signal = 0;     // the signal that ended it, when one did
    int pid = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// `environment` entries override the inherited environment; an empty value
// removes the variable. A process still running after `timeoutSeconds` is killed.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                         int timeoutSeconds = 120);

// A process that runs beside the test, in a process group of its own, its
// standard output and error kept in unnamed files. A process still running
// when the object goes away is killed.
class BackgroundProcess {
public:
    BackgroundProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    int pid() const { return pid_; }
    // True once the process has ended (it is then reaped).
    bool finished();
    // Waits for the end; a process still running after `timeoutSeconds` is killed.
    ProcessResult wait(int timeoutSeconds = 120);
    // Ends the whole process group at once.
    void kill();
    // Sends `signal` to the process alone.
    void signal(int signal);

private:
    int pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    int outFd_ = -1;
    int errFd_ = -1;
};

}  // namespace e2e
