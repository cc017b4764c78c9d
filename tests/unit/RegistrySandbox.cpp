#include "RegistrySandbox.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace testing_support {

RegistrySandbox::RegistrySandbox() {
#ifdef _WIN32
    // A key name unique to this run, from the scratch directory's unique name.
    std::string scratch = dir_.path().filename().string();
#else
    std::string scratch = dir_.path().string();
#endif
    if (!platform::redirectRegistryForTest(scratch)) ADD_FAILURE() << "registry sandbox not set up";
}

RegistrySandbox::~RegistrySandbox() { platform::redirectRegistryForTest(""); }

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
