// Turns the diagnostic log on for one test, into a given temporary directory,
// and reads back the lines written since.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    // Also makes `tempDirectory` the process's temporary directory until the
    // capture ends.
    explicit LogCapture(const std::filesystem::path& tempDirectory);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines after the log's header, without line ends.
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;
    // How often exactly this line was written.
    int count(const std::string& line) const;
    // The position of the first line equal to `line`, or -1.
    int indexOf(const std::string& line) const;

private:
    std::string savedTmp_;
    std::string savedTmpDir_;
    bool hadTmp_;
    bool hadTmpDir_;
};

}  // namespace testing_support
