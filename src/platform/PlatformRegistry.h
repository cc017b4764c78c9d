// The operating-system seam: the registry. On Windows the system registry;
// elsewhere a file-backed store with the same keys, values and types.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Value types, numbered as the Windows registry numbers them.
constexpr uint32_t kRegistryText = 1;    // REG_SZ
constexpr uint32_t kRegistryBinary = 3;  // REG_BINARY
constexpr uint32_t kRegistryDword = 4;   // REG_DWORD, little-endian

// An open key; kNoRegistryKey when none.
using RegistryKey = intptr_t;
constexpr RegistryKey kNoRegistryKey = 0;

// Key paths are relative to the root, their levels separated by backslashes.
// Opens an existing key for reading.
RegistryKey openRegistryKey(RegistryRoot root, const std::string& path);

// A 64-bit Windows keeps what 32-bit programs write below
// HKEY_LOCAL_MACHINE\SOFTWARE apart, in SOFTWARE\WOW6432Node: the 32-bit view.
// Native is the view this program sees without asking.
enum class RegistryView { Native, Bits64, Bits32 };
RegistryKey openRegistryKey(RegistryRoot root, const std::string& path, RegistryView view);

// Where the 32-bit view of a machine key lies in the 64-bit one: "WOW6432Node"
// after a first level of "SOFTWARE"; other keys are shared by both views.
inline std::string wow64KeyPath(RegistryRoot root, const std::string& path) {
    const std::string software = "SOFTWARE";
    if (root != RegistryRoot::LocalMachine || path.size() < software.size()) return path;
    for (size_t i = 0; i < software.size(); ++i)
        if ((path[i] & ~0x20) != software[i]) return path;
    if (path.size() > software.size() && path[software.size()] != '\\') return path;
    return software + "\\WOW6432Node" + path.substr(software.size());
}
// Opens a key for full access, creating it and its parents when missing.
RegistryKey createRegistryKey(RegistryRoot root, const std::string& path);
void closeRegistryKey(RegistryKey key);

// The value's data and type; false when the value is missing or unreadable,
// or when its data is longer than `maxBytes`.
bool readRegistryValue(RegistryKey key, const std::string& name, size_t maxBytes, std::string& data, uint32_t* type);
bool writeRegistryValue(RegistryKey key, const std::string& name, uint32_t type, const std::string& data);
bool deleteRegistryValue(RegistryKey key, const std::string& name);

// A text value's data as text: up to its first NUL, if it carries one.
inline std::string registryText(const std::string& data) { return data.substr(0, data.find('\0')); }

enum class SubkeyResult { Found, NoMoreItems, Failed };
// The name of the subkey at `index` (counting from 0).
SubkeyResult registrySubkeyName(RegistryKey key, uint32_t index, std::string& name);

// Closes the key when it goes out of scope.
class ScopedRegistryKey {
public:
    explicit ScopedRegistryKey(RegistryKey key) : key_(key) {}
    ~ScopedRegistryKey() {
        if (key_ != kNoRegistryKey) closeRegistryKey(key_);
    }
    ScopedRegistryKey(const ScopedRegistryKey&) = delete;
    ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;
    RegistryKey get() const { return key_; }
    explicit operator bool() const { return key_ != kNoRegistryKey; }

private:
    RegistryKey key_;
};

}  // namespace platform
