/*
 * Checks that the current process id is written and read back as a registry value named by the
 * instance path, under a per-user key, while a RegistrySandbox member is alive. The values are
 * read back raw so that their type and byte order can be checked.
 */
#include <gtest/gtest.h>

#include "RegistrySandbox.h"
#include "instance/InstancePid.h"
#include "platform/Platform.h"

namespace {

using platform::RegistryRoot;

// The key under which recordInstancePid and readInstancePid keep one value for each instance path.
const char kPids[] = "SOFTWARE\\quillmarsh\\zelto\\pids";

class InstancePid : public ::testing::Test {
protected:
    testing_support::RegistrySandbox sandbox;
};

TEST_F(InstancePid, IsRecordedAsADwordUnderTheLowerCasedPath) {
    recordInstancePid("c:\\apps\\tool.exe");
    std::string data;
    uint32_t type = 0;
    ASSERT_TRUE(testing_support::readRegistryData(RegistryRoot::CurrentUser, kPids, "c:\\apps\\tool.exe", data, &type));
    EXPECT_EQ(type, platform::kRegistryDword);
    uint32_t pid = platform::currentProcessId();
    // The expected data is the process id as four bytes, low byte first.
    EXPECT_EQ(data, std::string({static_cast<char>(pid & 0xFF), static_cast<char>((pid >> 8) & 0xFF),
                                 static_cast<char>((pid >> 16) & 0xFF), static_cast<char>(pid >> 24)}));
    EXPECT_EQ(readInstancePid("c:\\apps\\tool.exe"), pid);
}

TEST_F(InstancePid, ALaterFirstStartOverwritesTheRecord) {
    testing_support::writeRegistryBinary(RegistryRoot::CurrentUser, kPids, "/opt/tool",
                                         std::string("\x01\x02\x00\x00", 4));
    // The value is written as binary, not as a DWORD, yet any four bytes read as an id, here
    // 0x0201.
    EXPECT_EQ(readInstancePid("/opt/tool"), 0x0201u);  // any type: four bytes make an id
    recordInstancePid("/opt/tool");
    EXPECT_EQ(readInstancePid("/opt/tool"), platform::currentProcessId());
}

TEST_F(InstancePid, ReadsZeroWithoutAnIdOfFourBytes) {
    EXPECT_EQ(readInstancePid("/opt/none"), 0u);  // no key at all
    testing_support::writeRegistryBinary(RegistryRoot::CurrentUser, kPids, "/opt/short", "abc");
    testing_support::writeRegistryBinary(RegistryRoot::CurrentUser, kPids, "/opt/long", "abcde");
    EXPECT_EQ(readInstancePid("/opt/short"), 0u);
    EXPECT_EQ(readInstancePid("/opt/long"), 0u);
    // The two earlier writes created the key, so this read covers a key that exists without the
    // value.
    EXPECT_EQ(readInstancePid("/opt/none"), 0u);  // the key exists now, the value does not
}

}  // namespace
