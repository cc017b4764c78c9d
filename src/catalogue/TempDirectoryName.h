// The names a start gives its files in the temporary directory: the launcher temp directory, the temporary files
// it is made from, and the hand-over file. The launcher builds them from these parts and the Java library
// recognises a launcher temp directory by them (its unit test reads this file to check that it still agrees).
#pragma once

#include <cstdint>
#include <string>

namespace temp_name {

// Every temporary file of the launcher starts with this (the system adds a unique part and the ending).
inline constexpr char kFilePrefix[] = "zto";
// The ending of such a file: Windows' GetTempFileNameA gives it, and the POSIX build adds the same.
inline constexpr char kFileEnding[] = ".tmp";
// A launcher temp directory is named after a fresh temporary file, then this, then an unpredictable number:
// "zto<letters and digits>.tmp_dir<decimal digits>".
inline constexpr char kDirectoryMark[] = "_dir";
// The hand-over file of the running instance with a process number: "zto_p<decimal number>.tmp".
inline constexpr char kHandOverPrefix[] = "zto_p";

inline std::string launcherTempDirectoryName(const std::string& tempFile, uint32_t number) {
    return tempFile + kDirectoryMark + std::to_string(number);
}

inline std::string handOverFileName(uint32_t processId) {
    return kHandOverPrefix + std::to_string(processId) + kFileEnding;
}

}  // namespace temp_name
