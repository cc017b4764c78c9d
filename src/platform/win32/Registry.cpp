// The registry on Windows, through the ANSI functions.
#include <windows.h>

#include "platform/PlatformCalls.h"
#include "platform/PlatformRegistry.h"

namespace platform {
namespace {

HKEY toHkey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }

// Every root other than CurrentUser maps to HKEY_LOCAL_MACHINE.
HKEY rootKey(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// Registry calls return their error instead of setting the thread's last error. Storing it there
// lets callers read it through lastErrorCode like any other failure.
RegistryKey fromResult(LONG status, HKEY key) {
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return kNoRegistryKey;
    }
    return reinterpret_cast<RegistryKey>(key);
}

}  // namespace

// The system's registry holds the roots: no file-backed store stands in for them.
RegistryStoreRoot systemRegistryStoreRoot(RegistryRoot) { return {}; }

RegistryKey openRegistryKey(RegistryRoot root, const std::string& path) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(rootKey(root), path.c_str(), 0, KEY_READ, &key);
    return fromResult(status, key);
}

RegistryKey openRegistryKey(RegistryRoot root, const std::string& path, RegistryView view) {
    if (view == RegistryView::Native) return openRegistryKey(root, path);
    HKEY key = nullptr;
    // Any view other than Native adds the WOW64 flag that picks the 32-bit or 64-bit view.
    REGSAM access = KEY_READ | (view == RegistryView::Bits32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY);
    LONG status = RegOpenKeyExA(rootKey(root), path.c_str(), 0, access, &key);
    return fromResult(status, key);
}

RegistryKey createRegistryKey(RegistryRoot root, const std::string& path) {
    HKEY key = nullptr;
    // Opens the key if it exists and otherwise creates it, with full access. Whether it was new is
    // not reported.
    LONG status = RegCreateKeyExA(rootKey(root), path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return fromResult(status, key);
}

void closeRegistryKey(RegistryKey key) { RegCloseKey(toHkey(key)); }

bool readRegistryValue(RegistryKey key, const std::string& name, size_t maxBytes, std::string& data, uint32_t* type) {
    DWORD size = 0;
    DWORD valueType = 0;
    // This first query passes no buffer and learns only the type and size.
    LONG status = RegQueryValueExA(toHkey(key), name.c_str(), nullptr, &valueType, nullptr, &size);
    // The value may grow between the two queries: ask again with the new size.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // maxBytes bounds every attempt, including one made after the value grew.
        if (size > maxBytes) return false;
        std::string buffer(size, '\0');
        DWORD got = size;
        status = RegQueryValueExA(toHkey(key), name.c_str(), nullptr, &valueType,
                                  reinterpret_cast<BYTE*>(buffer.empty() ? nullptr : &buffer[0]), &got);
        if (status == ERROR_SUCCESS) {
            buffer.resize(got);
            data = buffer;
            if (type) *type = valueType;
            return true;
        }
        // On ERROR_MORE_DATA, got holds the size now needed. Any other failure ends the loop with
        // false.
        size = got;
    }
    return false;
}

bool writeRegistryValue(RegistryKey key, const std::string& name, uint32_t type, const std::string& data) {
    return RegSetValueExA(toHkey(key), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool deleteRegistryValue(RegistryKey key, const std::string& name) {
    return RegDeleteValueA(toHkey(key), name.c_str()) == ERROR_SUCCESS;
}

SubkeyResult registrySubkeyName(RegistryKey key, uint32_t index, std::string& name) {
    std::string buffer(256, '\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        // index counts from 0, and ERROR_NO_MORE_ITEMS marks the end of the list.
        LONG status = RegEnumKeyExA(toHkey(key), index, &buffer[0], &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_SUCCESS) {
            // length comes back without the NUL.
            name.assign(buffer.data(), length);
            return SubkeyResult::Found;
        }
        if (status == ERROR_NO_MORE_ITEMS) return SubkeyResult::NoMoreItems;
        // The buffer grows 256, 1024, 4096, 16384, 65536. A name still too long after that gives
        // Failed.
        if (status != ERROR_MORE_DATA || buffer.size() >= 65536) return SubkeyResult::Failed;
        buffer.resize(buffer.size() * 4);
    }
}

}  // namespace platform
