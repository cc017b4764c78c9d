// A second start in single-instance mode hands its command-line tail to the
// running instance and ends.
#pragma once

#include <string>

// Always ends the process: with exit code 0 after the hand-over (done or given
// up), or with message 1009 when the file cannot be created ("21") or written ("22").
[[noreturn]] void handOver(const std::string& pathKey, const std::string& plainName);
