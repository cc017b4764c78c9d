/*
 * Provides the file, environment and byte-encoding helpers that the unit tests share. File
 * contents are written and read whole in binary mode, and a path's last-write time can be moved
 * back by a number of hours. ScopedEnv reads a variable's current value before it calls setEnv,
 * and its destructor either puts that value back or removes the variable. int32Bytes and
 * int64Bytes lay integers out low byte first so that tests can build binary fixtures from them.
 */
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

void writeBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps line feeds and other bytes unchanged on Windows, and trunc drops whatever
    // the file held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // Streaming rdbuf() copies the whole file into the string in one step, embedded NUL bytes
    // included.
    content << in.rdbuf();
    return content.str();
}

void setEnv(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

void unsetEnv(const std::string& name) {
#ifdef _WIN32
    // With the Windows runtime, giving _putenv_s an empty value removes the variable.
    _putenv_s(name.c_str(), "");
#else
    unsetenv(name.c_str());
#endif
}

void setLastWriteAge(const std::string& path, std::chrono::hours age) {
#ifdef _WIN32
    // The runtime library cannot set a directory's time here: a directory opens only for backup semantics.
    HANDLE file =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path + " to set its time");
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts 100-nanosecond intervals, so the two halves are joined into a single 64-bit
    // count before any arithmetic.
    uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // One hour is 3600 s times 10,000,000 ticks, which is 36,000,000,000, so an age of 2 hours
    // subtracts 72,000,000,000. A negative age makes the product negative and moves the time into
    // the future.
    ticks -= static_cast<uint64_t>(static_cast<int64_t>(age.count()) * 36000000000LL);
    FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    // Only the last-write argument is given, and the null creation and access times leave those
    // values as they were.
    bool done = SetFileTime(file, nullptr, nullptr, &time) != FALSE;
    // The handle is closed before any throw, so a failed SetFileTime still releases it.
    CloseHandle(file);
    if (!done) throw std::runtime_error("cannot set the time of " + path);
#else
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
#endif
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
    // The old value is read before setEnv runs, and it is copied into saved_ because the pointer
    // from getenv may not survive later changes to the environment.
    const char* current = std::getenv(name.c_str());
    hadValue_ = current != nullptr;
    if (current) saved_ = current;
    setEnv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue_)
        setEnv(name_, saved_);
    else
        unsetEnv(name_);
}

std::string int32Bytes(int32_t value) {
    std::string bytes(4, '\0');
    // The value goes through uint32_t so that the shifts are well defined. For example, 0x12345678
    // becomes the bytes 78 56 34 12, and -2 becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

std::string int64Bytes(int64_t value) {
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace testing_support
