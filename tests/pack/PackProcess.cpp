/*
 * Runs the packer in a forked child whose standard error goes into a pipe and whose standard
 * output goes to /dev/null; the parent reads the pipe until end of file, then waits for the child
 * and reports its exit code.
 */
#include "PackProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace pack_test {

namespace {

[[noreturn]] void runChild(const std::vector<std::string>& arguments, const std::string& directory, int errorPipe,
                           bool withRuntime) {
    dup2(errorPipe, STDERR_FILENO);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    // Codes 126 and 127 tell a failed chdir from a failed execv in the exit code the parent sees.
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    std::string program = ZELTO_PACK_PATH;
    argv.push_back(program.data());
    std::string noRuntime = "--no-runtime";
    if (!withRuntime) argv.push_back(noRuntime.data());
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(got));
    return text;
}

}  // namespace

ProcessResult runPackProcess(const std::vector<std::string>& arguments, const std::string& directory,
                             bool withRuntime) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(arguments, directory, pipeEnds[1], withRuntime);
    }
    // The parent closes its write end first, otherwise read would never see end of file; reading
    // everything before waitpid keeps a child that fills the pipe from blocking.
    close(pipeEnds[1]);
    ProcessResult result;
    result.standardError = readAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace pack_test
