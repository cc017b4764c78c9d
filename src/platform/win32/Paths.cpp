// Path rules, directories and the temporary directory on Windows.
#include <windows.h>

#include "platform/Platform.h"
#include "platform/PlatformDirectoryList.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformPath.h"
#include "platform/win32/OwnerOnlyAccess.h"

namespace platform {
namespace {

// Joins FILETIME's two 32-bit halves into its 64-bit count of 100-nanosecond ticks, so times
// compare as plain integers.
uint64_t toTicks(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::string windowsDirectory() {
    char buffer[MAX_PATH + 1];
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    // A count at or above the buffer size is the size needed, so both a failure and a cut name
    // fall back to c:\windows.
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string("c:\\windows");
}

}  // namespace

// Accepts drive forms such as C:\x and UNC forms such as \\server. C:/x and C:x are not absolute
// here, and neither is anything shorter than three characters.
bool isAbsolutePath(const std::string& path) {
    if (path.size() < 3) return false;
    std::string text = path;
    // A leading quote is skipped, and quoted text needs four characters so that three still follow
    // the quote.
    if (text[0] == '"') {
        if (text.size() < 4) return false;
        text = text.substr(1);
    }
    return (text[1] == ':' && text[2] == '\\') || (text[0] == '\\' && text[1] == '\\');
}

// The drive letter itself is not checked. "C:\", "C:\." and "C:\.\." match, while "C:" and "C:\x"
// do not.
bool isRootPath(const std::string& path) {
    if (path.size() < 2) return false;
    std::string rest = path.substr(1);
    return rest == ":\\" || rest == ":\\." || rest == ":\\.\\.";
}

// Any colon in the second position counts, so C:x and C:/x pass here although isAbsolutePath
// rejects them.
bool isAbsoluteSearchArgument(const std::string& argument) {
    return argument.size() > 1 && (argument[1] == ':' || (argument[0] == '\\' && argument[1] == '\\'));
}

bool separatesDirectoryList(char c) { return c == ';'; }

// Unlike isAbsolutePath, a forward slash after the drive colon counts too. Only an opening quote
// is stripped.
bool isAnchoredDirectory(const std::string& entry) {
    std::string text = !entry.empty() && entry[0] == '"' ? entry.substr(1) : entry;
    if (text.size() < 3) return false;
    return (text[1] == ':' && (text[2] == '\\' || text[2] == '/')) || (text[0] == '\\' && text[1] == '\\');
}

std::string absolutePath(const std::string& path) {
    // The first call gives the size including the NUL and the second the length without it. A
    // failure returns the path unchanged.
    DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::string out(n, '\0');
    n = GetFullPathNameA(path.c_str(), n, &out[0], nullptr);
    out.resize(n);
    return out;
}

// Only ASCII A–Z are lowered. The work is done in UTF-16 so that multibyte code-page characters
// are never split. `lossless` must point to a bool because it is always written.
std::string lowerCaseLetters(const std::string& path, bool* lossless) {
    std::u16string wide = fileTextToUtf16(path);
    for (char16_t& c : wide)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    bool usedDefault = false;
    std::string back = utf16ToFileText(wide, &usedDefault);
    *lossless = !usedDefault;
    return back;
}

// The path may contain wildcards, in which case the time reported is the first match's.
// lastWriteTime may be null.
bool findFile(const std::string& path, uint64_t* lastWriteTime) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    if (lastWriteTime) *lastWriteTime = toTicks(data.ftLastWriteTime);
    FindClose(search);
    return true;
}

bool makeDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

// A fallback temporary directory such as the Windows directory's temp lets
// every user create entries there.
bool makePrivateDirectory(const std::string& path) {
    // If the descriptor cannot be built, nothing is created and false is returned.
    OwnerOnlyAccess access;
    return access.valid() && CreateDirectoryA(path.c_str(), access.attributes()) != FALSE;
}

bool removeDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != FALSE; }

bool deleteFile(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool setCurrentDirectory(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != FALSE; }

std::u16string currentDirectoryWide() {
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring buffer(size, L'\0');
    DWORD length = GetCurrentDirectoryW(size, &buffer[0]);
    // A length at or above size means the directory changed between the two calls, and an empty
    // string is returned.
    if (length == 0 || length >= size) return {};
    return std::u16string(buffer.begin(), buffer.begin() + length);
}

std::vector<DirectoryEntry> listDirectory(const std::string& directory) {
    std::vector<DirectoryEntry> entries;
    std::string pattern = directory;
    // A backslash is added only if missing, so "C:\" yields "C:\*.*". An empty directory gives
    // "\*.*".
    if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((pattern + "*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        std::string name = data.cFileName;
        // The . and .. entries are dropped. A junction can carry both the directory flag and the
        // reparse flag.
        if (name != "." && name != "..")
            entries.push_back({name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                               (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return entries;
}

std::vector<std::string> namesStartingWith(const std::string& directory, const std::string& prefix) {
    std::vector<std::string> names;
    std::string pattern = directory;
    if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((pattern + prefix + "*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

// The first call gives the size including the NUL, and the resize trims it. A failure returns
// empty.
std::string systemTempPath() {
    DWORD n = GetTempPathA(0, nullptr);
    if (n == 0) return {};
    std::string out(n, '\0');
    n = GetTempPathA(n, &out[0]);
    out.resize(n);
    return out;
}

// A missing variable adds nothing, so with both unset the result is empty. For example, C: and
// \Users\x give C:\Users\x.
std::string homeDirectory() {
    std::string drive, path;
    getEnvironmentVariable("HOMEDRIVE", drive);
    getEnvironmentVariable("HOMEPATH", path);
    return drive + path;
}

const bool kTempDirectoryIsPerUser = true;

// Always false, and the out-parameter is left untouched.
bool privateDirectory(std::string&) { return false; }

bool longPathOf(const std::string& path, std::string& longForm) {
    DWORD n = GetLongPathNameA(path.c_str(), nullptr, 0);
    if (n == 0) return false;
    std::string out(n, '\0');
    n = GetLongPathNameA(path.c_str(), &out[0], n);
    if (n == 0 || n >= out.size()) return false;
    out.resize(n);
    longForm = out;
    return true;
}

// Always succeeds, returning the base unchanged.
bool userTempDirectory(const std::string& base, std::string& own) {
    own = base;
    return true;
}

// Candidates in list order. c:\tmp appears twice, the second time with the flag set.
std::vector<TempCandidate> tempDirFallbacks() {
    std::string windows = windowsDirectory();
    return {{windows + "\\temp", false}, {"c:\\temp", false}, {"c:\\tmp", false}, {windows, false}, {"c:\\tmp", true}};
}

bool createTempFile(const std::string& directory, const std::string& prefix, std::string& path) {
    char buffer[MAX_PATH + 1];
    // With a unique value of 0, GetTempFileNameA creates the file itself, so the name is already
    // taken when this returns.
    if (GetTempFileNameA(directory.c_str(), prefix.c_str(), 0, buffer) == 0) return false;
    path = buffer;
    return true;
}

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    char* block = GetEnvironmentStrings();
    if (!block) return entries;
    // The block is NUL-ended strings closed by an empty one. Each step skips the entry just copied
    // plus its NUL.
    for (const char* entry = block; *entry; entry += entries.back().size() + 1) entries.push_back(entry);
    FreeEnvironmentStringsA(block);
    return entries;
}

FileHandle createFileForWrite(const std::string& path) {
    // Opened with no sharing and truncated if it already exists.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
}

int64_t writeFile(FileHandle file, const void* buffer, size_t count) {
    DWORD done = 0;
    // Counts above 0x7fffffff are cut so the DWORD cast cannot wrap, which means a large buffer
    // may be only partly written.
    if (count > 0x7fffffff) count = 0x7fffffff;
    if (!WriteFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(count), &done, nullptr)) return -1;
    return done;
}

// Not shared while it is written: readers cannot open it before it is whole.
NewFileResult writeNewFile(const std::string& path, const std::string& bytes, uint32_t& error) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return NewFileResult::NotCreated;
    }
    int64_t written = writeFile(reinterpret_cast<FileHandle>(h), bytes.data(), bytes.size());
    // The code is captured before CloseHandle can overwrite it.
    error = GetLastError();
    CloseHandle(h);
    // A short write gives NotWritten and leaves the partial file in place.
    return written == static_cast<int64_t>(bytes.size()) ? NewFileResult::Written : NewFileResult::NotWritten;
}

}  // namespace platform
