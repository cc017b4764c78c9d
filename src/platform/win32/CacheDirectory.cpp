// The payload cache's directories on Windows: owner-only access lists, no
// reparse points, this user's (or, elevated, the Administrators') ownership.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformEnvironment.h"
#include "platform/win32/OwnerOnlyAccess.h"

namespace platform {
namespace {

// Junctions and symbolic links carry this attribute, so a path through one is refused.
bool isReparsePoint(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// An elevated administrator's files are owned by the Administrators group rather than the user.
bool isAdministrators(PSID sid) {
    // Builds the well-known SID of the local Administrators group to compare against.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return false;
    bool same = EqualSid(sid, administrators) != FALSE;
    FreeSid(administrators);
    return same;
}

bool ownedByThisUser(const std::string& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Only the owner is requested. The descriptor holds the owner SID's memory and is freed once
    // the comparison is done.
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    OwnerOnlyAccess access;
    // Passes only when the owner is the current user or the Administrators group. A null owner or
    // an invalid access object makes the test fail.
    bool ours = owner && access.valid() && (EqualSid(owner, access.user()) || isAdministrators(owner));
    LocalFree(descriptor);
    return ours;
}

// A missing level is made owner-only; an existing one must pass the same test as every level.
bool privateLevel(const std::string& path) {
    OwnerOnlyAccess access;
    // Creation fails harmlessly when the directory already exists. Either way the check that
    // follows decides.
    if (access.valid()) CreateDirectoryA(path.c_str(), access.attributes());
    return isOwnPrivateDirectory(path);
}

}  // namespace

std::string payloadCacheDirectory() {
    std::string local;
    // At least three characters are needed, because the drive test reads positions 1 and 2.
    if (!getEnvironmentVariable("LOCALAPPDATA", local) || local.size() < 3) return {};
    // Only a drive path such as "C:\…" or a UNC path starting with "\\" is accepted, never a
    // relative one.
    bool absolute = (local[1] == ':' && local[2] == '\\') || local.compare(0, 2, "\\\\") == 0;
    if (!absolute) return {};
    while (local.size() > 3 && local.back() == '\\') local.pop_back();
    // No separator is added after a kept root, so "C:\" gives "C:\zelto".
    std::string base = local + (local.back() == '\\' ? "" : "\\") + "zelto";
    if (!privateLevel(base)) return {};
    std::string cache = base + "\\cache";
    // The cache level is created and checked only after its parent has passed.
    return privateLevel(cache) ? cache : std::string();
}

bool isOwnPrivateDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(attributes))
        return false;
    return ownedByThisUser(path);
}

bool restrictToOwner(const std::string&) { return true; }

bool isOwnPrivateFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(attributes))
        return false;
    return ownedByThisUser(path);
}

// With flags of 0 the move fails when the target already exists.
bool systemRenamePath(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), 0) != FALSE;
}

// Returns -1 for a missing path, a directory or a reparse point. The size joins the high and low
// 32-bit halves.
int64_t regularFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(data.dwFileAttributes)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool touchFile(const std::string& path) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, so a link's time is changed, not its
    // target's.
    HANDLE file =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // Only the last-write time is set; the creation and access times stay as they are.
    bool done = SetFileTime(file, nullptr, nullptr, &now) != FALSE;
    CloseHandle(file);
    return done;
}

uint64_t currentFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts 100-nanosecond intervals since 1601, joined here from its two 32-bit halves.
    return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

bool removeLink(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Anything that is not a reparse point is left in place, and false is returned.
    if (attributes == INVALID_FILE_ATTRIBUTES || !isReparsePoint(attributes)) return false;
    // A directory junction or link goes with RemoveDirectory, a file link with DeleteFile; neither touches the target.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryA(path.c_str()) != FALSE;
    return DeleteFileA(path.c_str()) != FALSE;
}

}  // namespace platform
