// The operating-system seam: files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

using FileHandle = intptr_t;
constexpr FileHandle kNoFile = -1;

// Opens an existing file for reading, sharing read and write with others.
FileHandle openFileForRead(const std::string& path);
// Absolute seek; false when the position cannot be set.
bool seekFile(FileHandle file, int64_t offset);
// One read call: the number of bytes read, or -1 on failure.
int64_t readFile(FileHandle file, void* buffer, size_t count);
// The running executable, which `path` names, opened for reading. On Linux it is
// opened through /proc/self/exe itself: a rename between learning the path and
// opening it cannot put another file in its place.
FileHandle openOwnExecutable(const std::string& path);
// Size of an open file, or -1.
int64_t fileSize(FileHandle file);
void closeFile(FileHandle file);

// An open file that closes itself when its scope ends, whichever way it ends; moved, it hands that duty on. A
// start that ends the process (failWithMessage) leaves the closing to the system.
class OpenFile {
public:
    OpenFile() = default;
    explicit OpenFile(FileHandle handle) : handle_(handle) {}
    OpenFile(OpenFile&& other) noexcept : handle_(other.release()) {}
    OpenFile& operator=(OpenFile&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.release();
        }
        return *this;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(); }

    FileHandle get() const { return handle_; }
    bool isOpen() const { return handle_ != kNoFile; }
    FileHandle release() {
        FileHandle handle = handle_;
        handle_ = kNoFile;
        return handle;
    }
    void close() {
        if (handle_ != kNoFile) closeFile(release());
    }

private:
    FileHandle handle_ = kNoFile;
};

// A C stream that closes itself when its scope ends.
struct CloseStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using OpenStream = std::unique_ptr<std::FILE, CloseStream>;

// Creates a new, empty log file with a unique name that starts with
// "tvk_nlog_" in the user's temporary directory; the empty text on failure.
std::string createUniqueLogFile();
// The fixed path used when no unique log file can be created.
const char* logFallbackPath();
// Opens a log file for writing, emptied first unless `append`. On POSIX systems
// only a regular file of this user's with a single link is opened, never through
// a symbolic link and without waiting (a FIFO), and a new one is created mode
// 0600: the fallback path lies in a shared directory where another user may
// have put a file, a FIFO or a link first.
std::FILE* openLogFile(const std::string& path, bool append);
// The long form of a path, or the path itself when it has none that the 8-bit
// file functions can open.
std::string longPathName(const std::string& path);

}  // namespace platform

namespace platform {

// Creates (or replaces) a file for writing, not shared with others (on POSIX
// systems readable and writable by this user alone).
FileHandle createFileForWrite(const std::string& path);
enum class NewFileResult { Written, NotCreated, NotWritten };
// Creates a file that must not exist yet and writes `bytes` to it. No reader
// ever sees it in part: on Windows it is not shared while it is written; on
// POSIX systems, where nothing keeps readers out, it gets its name only once
// whole. `error` is the system's code of a failure.
NewFileResult writeNewFile(const std::string& path, const std::string& bytes, uint32_t& error);
// One write call: the number of bytes written, or -1 on failure.
int64_t writeFile(FileHandle file, const void* buffer, size_t count);

}  // namespace platform
