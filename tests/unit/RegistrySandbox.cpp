#include "RegistrySandbox.h"

#include <gtest/gtest.h>

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/PlatformCalls.h"
#endif

namespace testing_support {

#ifdef _WIN32
namespace {

const char kTestParent[] = "Software\\ZeltoTest";

// Both scratch keys are made before either override, since the first override changes what HKEY_CURRENT_USER names.
bool overridePredefinedKeys(const std::string& base) {
    HKEY user = nullptr;
    HKEY machine = nullptr;
    bool made = RegCreateKeyExA(HKEY_CURRENT_USER, (base + "\\user").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &user, nullptr) == ERROR_SUCCESS &&
                RegCreateKeyExA(HKEY_CURRENT_USER, (base + "\\machine").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &machine, nullptr) == ERROR_SUCCESS;
    bool done = made && RegOverridePredefKey(HKEY_CURRENT_USER, user) == ERROR_SUCCESS &&
                RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine) == ERROR_SUCCESS;
    if (user) RegCloseKey(user);
    if (machine) RegCloseKey(machine);
    return done;
}

void restorePredefinedKeys(const std::string& base) {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    // The shared parent key stays: deleting it raced with another test process creating its own scratch key below it.
    RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
}

// A key name unique to this run, from the scratch directory's unique name.
std::string scratchKey(const TempDir& dir) { return std::string(kTestParent) + "\\" + dir.path().filename().string(); }

}  // namespace

// Both roots of this process become keys below HKEY_CURRENT_USER\Software\ZeltoTest, where the launcher's own calls
// find them; the machine root is then writable.
RegistrySandbox::RegistrySandbox() {
    if (!overridePredefinedKeys(scratchKey(dir_))) {
        restorePredefinedKeys(scratchKey(dir_));
        ADD_FAILURE() << "registry sandbox not set up";
    }
}

RegistrySandbox::~RegistrySandbox() { restorePredefinedKeys(scratchKey(dir_)); }
#else
namespace {

// The scratch directory of the sandbox in place; a plain function pointer in the seam's table cannot carry it.
std::string gSandboxRoot;

platform::RegistryStoreRoot sandboxRoot(platform::RegistryRoot root) {
    return {gSandboxRoot + (root == platform::RegistryRoot::CurrentUser ? "/user" : "/machine"), true};
}

}  // namespace

// The file-backed store's roots become directories in the scratch directory, both writable.
RegistrySandbox::RegistrySandbox() {
    gSandboxRoot = dir_.path().string();
    platform::systemCalls().registryStoreRoot = sandboxRoot;
}

RegistrySandbox::~RegistrySandbox() {
    platform::systemCalls().registryStoreRoot = platform::originalSystemCalls().registryStoreRoot;
}
#endif

void createRegistryKeyFor(platform::RegistryRoot root, const std::string& key) {
    platform::ScopedRegistryKey handle(platform::createRegistryKey(root, key));
    EXPECT_TRUE(handle) << key;
}

void writeRegistryText(platform::RegistryRoot root, const std::string& key, const std::string& name,
                       const std::string& text) {
    platform::ScopedRegistryKey handle(platform::createRegistryKey(root, key));
    ASSERT_TRUE(handle) << key;
    EXPECT_TRUE(platform::writeRegistryValue(handle.get(), name, platform::kRegistryText, text)) << key;
}

void writeRegistryBinary(platform::RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& bytes) {
    platform::ScopedRegistryKey handle(platform::createRegistryKey(root, key));
    ASSERT_TRUE(handle) << key;
    EXPECT_TRUE(platform::writeRegistryValue(handle.get(), name, platform::kRegistryBinary, bytes)) << key;
}

bool readRegistryData(platform::RegistryRoot root, const std::string& key, const std::string& name, std::string& data,
                      uint32_t* type) {
    platform::ScopedRegistryKey handle(platform::openRegistryKey(root, key));
    return handle && platform::readRegistryValue(handle.get(), name, SIZE_MAX, data, type);
}

}  // namespace testing_support
