// The file-backed registry store. The input's first line is a value name (also
// used as a subkey name); the rest is the content of that value's file as some
// other program or a torn write may have left it. The store must read exactly
// what the format decoder accepts, give back what it writes, and list a subkey
// under the name it was created with.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FreshRunState.h"
#include "FuzzCheck.h"
#include "Scratch.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformRegistry.h"
#include "platform/posix/RegistryFormat.h"

namespace {

namespace fmt = platform::registry_format;
using platform::RegistryRoot;
using platform::ScopedRegistryKey;

constexpr size_t kMaxBytes = 8192;
const char kKeyPath[] = "SOFTWARE\\quillmarsh\\zelto\\fuzz";

// Both roots in the fuzzer's scratch, both writable.
platform::RegistryStoreRoot scratchRoot(RegistryRoot root) {
    return {fuzz::scratchFile(root == RegistryRoot::CurrentUser ? "user" : "machine"), true};
}

std::string keyDirectory() { return fuzz::scratchFile("user/SOFTWARE/quillmarsh/zelto/fuzz"); }

void checkNames(const std::string& name) {
    std::string escaped = fmt::escapeName(name);
    FUZZ_CHECK(fmt::unescapeName(escaped) == name);
    FUZZ_CHECK(escaped.find('/') == std::string::npos && escaped.find('\0') == std::string::npos);
    FUZZ_CHECK(name.empty() || fmt::isKeyDirectoryName(escaped));
    FUZZ_CHECK(!fmt::isKeyDirectoryName(fmt::valueFileName(name)));
}

// What a reader of the raw file must see: the decoder's result, within the size limit.
void checkForeignFile(platform::RegistryKey key, const std::string& name, const std::string& content) {
    std::string path = keyDirectory() + "/" + fmt::valueFileName(name);
    if (!fuzz::writeWholeFile(path, content)) return;  // a name too long for the file system
    uint32_t expectedType = 0;
    std::string expected;
    bool decoded = fmt::decodeValue(content, expectedType, expected);
    bool valid = decoded && expected.size() <= kMaxBytes;
    uint32_t type = 0;
    std::string data;
    // Without a limit, as the version cache reads its text.
    FUZZ_CHECK(platform::readRegistryValue(key, name, SIZE_MAX, data, &type) == decoded);
    if (decoded) FUZZ_CHECK(data == expected && type == expectedType);
    FUZZ_CHECK(platform::readRegistryValue(key, name, kMaxBytes, data, &type) == valid);
    if (valid) FUZZ_CHECK(data == expected && type == expectedType);
    if (valid && !expected.empty())
        FUZZ_CHECK(!platform::readRegistryValue(key, name, expected.size() - 1, data, &type));
}

void checkRoundTrip(platform::RegistryKey key, const std::string& name, const std::string& content) {
    uint32_t type = content.empty() ? platform::kRegistryText : static_cast<uint8_t>(content[0]);
    if (!platform::writeRegistryValue(key, name, type, content)) return;
    uint32_t readType = 0;
    std::string data;
    FUZZ_CHECK(platform::readRegistryValue(key, name, content.size(), data, &readType));
    FUZZ_CHECK(data == content && readType == type);
    FUZZ_CHECK(platform::deleteRegistryValue(key, name));
    FUZZ_CHECK(!platform::readRegistryValue(key, name, content.size(), data, &readType));
}

void checkSubkey(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos) return;  // a backslash separates key levels
    ScopedRegistryKey created(
        platform::createRegistryKey(RegistryRoot::CurrentUser, std::string(kKeyPath) + "\\" + name));
    if (!created) return;  // a name too long for the file system
    ScopedRegistryKey parent(platform::openRegistryKey(RegistryRoot::CurrentUser, kKeyPath));
    FUZZ_CHECK(parent);
    std::string listed;
    FUZZ_CHECK(platform::registrySubkeyName(parent.get(), 0, listed) == platform::SubkeyResult::Found);
    FUZZ_CHECK(listed == name);
    FUZZ_CHECK(platform::registrySubkeyName(parent.get(), 1, listed) == platform::SubkeyResult::NoMoreItems);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::FreshRunState fresh;
    platform::systemCalls().registryStoreRoot = scratchRoot;
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string name = input.substr(0, newline);
    std::string content = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    checkNames(name);
    {
        ScopedRegistryKey key(platform::createRegistryKey(RegistryRoot::CurrentUser, kKeyPath));
        FUZZ_CHECK(key);
        checkForeignFile(key.get(), name, content);
        checkRoundTrip(key.get(), name, content);
        checkSubkey(name);
    }
    std::error_code ignored;
    std::filesystem::remove_all(keyDirectory(), ignored);
    return 0;
}
