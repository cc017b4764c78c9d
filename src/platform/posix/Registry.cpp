// The registry on POSIX systems: a file-backed store with one directory per key
// and one file per value. The per-user store lives under
// $XDG_CONFIG_HOME/zelto/registry (default ~/.config/zelto/registry); the
// machine-wide store under /etc/zelto/registry, which the launcher only reads.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformRegistry.h"
#include "platform/posix/Directories.h"
#include "platform/posix/RegistryFormat.h"

namespace platform {
namespace {

namespace fmt = registry_format;

struct StoreKey {
    std::string directory;
    bool writable = false;
    bool listed = false;
    std::vector<std::string> subkeys;
};

// The longest header a value file can have ("ZREG1 <type> <size>\n").
constexpr size_t kHeaderRoom = 64;

StoreKey* toStoreKey(RegistryKey key) { return reinterpret_cast<StoreKey*>(key); }

std::string userRoot() {
    std::string base;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (!getEnvironmentVariable("XDG_CONFIG_HOME", base) || base.empty() || base[0] != '/') {
        std::string home;
        if (!getEnvironmentVariable("HOME", home) || home.empty()) return {};
        base = home + "/.config";
    }
    return base + "/zelto/registry";
}

std::string rootDirectory(RegistryRoot root) { return systemCalls().registryStoreRoot(root).directory; }

bool rootWritable(RegistryRoot root) { return systemCalls().registryStoreRoot(root).writable; }

// Levels of the key path are separated by backslashes; empty levels are skipped.
std::string keyDirectory(RegistryRoot root, const std::string& path) {
    std::string directory = rootDirectory(root);
    if (directory.empty()) return {};
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) directory += "/" + fmt::escapeName(path.substr(start, end - start));
        start = end + 1;
    }
    return directory;
}

bool makeDirectories(const std::string& directory) {
    for (size_t slash = directory.find('/', 1); slash != std::string::npos; slash = directory.find('/', slash + 1))
        mkdir(directory.substr(0, slash).c_str(), 0700);
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isDirectory(directory);
}

bool readFileUpTo(const std::string& path, size_t limit, std::string& content) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    content.clear();
    char buffer[4096];
    bool ok = true;
    while (content.size() <= limit) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool listSubkeys(StoreKey& key) {
    DIR* dir = opendir(key.directory.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (fmt::isKeyDirectoryName(name) && isDirectory(key.directory + "/" + name))
            key.subkeys.push_back(fmt::unescapeName(name));
    }
    closedir(dir);
    std::sort(key.subkeys.begin(), key.subkeys.end());
    key.listed = true;
    return true;
}

RegistryKey newKey(const std::string& directory, bool writable) {
    auto* key = new StoreKey;
    key->directory = directory;
    key->writable = writable;
    return reinterpret_cast<RegistryKey>(key);
}

}  // namespace

RegistryStoreRoot systemRegistryStoreRoot(RegistryRoot root) {
    if (root == RegistryRoot::CurrentUser) return {userRoot(), true};
    return {"/etc/zelto/registry", false};
}

RegistryKey openRegistryKey(RegistryRoot root, const std::string& path) {
    std::string directory = keyDirectory(root, path);
    if (directory.empty() || !isDirectory(directory)) return kNoRegistryKey;
    return newKey(directory, false);
}

// The store holds one tree: the 32-bit view is kept where Windows keeps it.
RegistryKey openRegistryKey(RegistryRoot root, const std::string& path, RegistryView view) {
    return openRegistryKey(root, view == RegistryView::Bits32 ? wow64KeyPath(root, path) : path);
}

RegistryKey createRegistryKey(RegistryRoot root, const std::string& path) {
    if (!rootWritable(root)) {
        errno = EACCES;
        return kNoRegistryKey;
    }
    std::string directory = keyDirectory(root, path);
    if (directory.empty() || !makeDirectories(directory)) return kNoRegistryKey;
    return newKey(directory, true);
}

void closeRegistryKey(RegistryKey key) { delete toStoreKey(key); }

bool readRegistryValue(RegistryKey key, const std::string& name, size_t maxBytes, std::string& data, uint32_t* type) {
    std::string content;
    size_t limit = maxBytes > SIZE_MAX - kHeaderRoom ? SIZE_MAX - 1 : maxBytes + kHeaderRoom;
    if (!readFileUpTo(toStoreKey(key)->directory + "/" + fmt::valueFileName(name), limit, content)) return false;
    uint32_t valueType = 0;
    std::string valueData;
    if (!fmt::decodeValue(content, valueType, valueData) || valueData.size() > maxBytes) return false;
    data = valueData;
    if (type) *type = valueType;
    return true;
}

// Written to a temporary file and renamed over the value, so that a reader in
// another process sees the old value or the new one, never a part.
bool writeRegistryValue(RegistryKey key, const std::string& name, uint32_t type, const std::string& data) {
    StoreKey* store = toStoreKey(key);
    if (!store->writable) {
        errno = EACCES;
        return false;
    }
    std::string temporary = store->directory + "/.tmp-XXXXXX";
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) return false;
    bool written = writeAll(fd, fmt::encodeValue(type, data));
    if (close(fd) != 0) written = false;
    std::string target = store->directory + "/" + fmt::valueFileName(name);
    if (written && rename(temporary.c_str(), target.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

bool deleteRegistryValue(RegistryKey key, const std::string& name) {
    StoreKey* store = toStoreKey(key);
    if (!store->writable) {
        errno = EACCES;
        return false;
    }
    return unlink((store->directory + "/" + fmt::valueFileName(name)).c_str()) == 0;
}

// The subkeys are listed once per open key and sorted by name, so indexes stay
// stable while the caller walks them.
SubkeyResult registrySubkeyName(RegistryKey key, uint32_t index, std::string& name) {
    StoreKey* store = toStoreKey(key);
    if (!store->listed && !listSubkeys(*store)) return SubkeyResult::Failed;
    if (index >= store->subkeys.size()) return SubkeyResult::NoMoreItems;
    name = store->subkeys[index];
    return SubkeyResult::Found;
}

}  // namespace platform
