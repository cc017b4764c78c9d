// Keeps a test's registry reads and writes away from the real registry: on
// Windows the test process points both predefined roots at a scratch key that
// is removed afterwards, elsewhere the run state's roots at a scratch directory.
#pragma once

#include <string>

#include "TestFiles.h"
#include "platform/PlatformRegistry.h"

namespace testing_support {

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

private:
    TempDir dir_;
};

// Writes one value, creating its key; fails the test when the store refuses.
void writeRegistryText(platform::RegistryRoot root, const std::string& key, const std::string& name,
                       const std::string& text);
void writeRegistryBinary(platform::RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& bytes);
void createRegistryKeyFor(platform::RegistryRoot root, const std::string& key);
// The value's data and type; false when the key or the value is missing.
bool readRegistryData(platform::RegistryRoot root, const std::string& key, const std::string& name, std::string& data,
                      uint32_t* type = nullptr);

}  // namespace testing_support
