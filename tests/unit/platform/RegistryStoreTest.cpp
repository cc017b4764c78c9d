/*
 * Drives the registry API inside a RegistrySandbox, for each test and for both roots. Values and
 * subkeys with awkward names must round-trip, binary data keeps its type and every byte, a new
 * write replaces the old data, deletes and read limits behave, and handles from openRegistryKey
 * refuse changes. subkeysOf lists a key's children by index and sorts them, so the results can be
 * compared without relying on enumeration order. The last test checks that nothing written inside
 * a sandbox is left afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "RegistrySandbox.h"
#include "TestFiles.h"
#include "platform/PlatformRegistry.h"

namespace {

using platform::RegistryRoot;
using testing_support::readRegistryData;
using testing_support::writeRegistryBinary;
using testing_support::writeRegistryText;

// Every test writes under this key; the sandbox keeps it out of the real registry.
const char kKey[] = "SOFTWARE\\quillmarsh\\zelto\\test";

#ifdef _WIN32
// The same accented name in each platform's narrow encoding: one byte for é on Windows, two bytes
// in UTF-8 elsewhere.
const char kAccented[] = "caf\xE9";  // the ANSI code page (1252)
#else
const char kAccented[] = "caf\xC3\xA9";  // UTF-8
#endif

// Returns nothing when the key does not open; otherwise asks for index 0, 1, 2 and so on until the
// answer is not Found, and that answer must be NoMoreItems rather than an error.
std::vector<std::string> subkeysOf(RegistryRoot root, const std::string& key) {
    std::vector<std::string> names;
    platform::ScopedRegistryKey handle(platform::openRegistryKey(root, key));
    if (!handle) return names;
    std::string name;
    uint32_t index = 0;
    platform::SubkeyResult result;
    while ((result = platform::registrySubkeyName(handle.get(), index, name)) == platform::SubkeyResult::Found) {
        names.push_back(name);
        ++index;
    }
    EXPECT_EQ(result, platform::SubkeyResult::NoMoreItems);
    std::sort(names.begin(), names.end());
    return names;
}

// The sandbox lives exactly as long as each test.
class RegistryStore : public ::testing::Test {
protected:
    testing_support::RegistrySandbox sandbox;
};

class OddValueNames : public RegistryStore, public ::testing::WithParamInterface<std::string> {};

// A second value named "plain" sits beside the odd one, so the read must find the right file;
// neither value may show up as a subkey.
TEST_P(OddValueNames, RoundTrip) {
    std::string data = "v:" + GetParam();
    writeRegistryText(RegistryRoot::CurrentUser, kKey, GetParam(), data);
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "plain", "other");
    std::string read;
    uint32_t type = 0;
    ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, kKey, GetParam(), read, &type));
    EXPECT_EQ(platform::registryText(read), data);
    EXPECT_EQ(type, platform::kRegistryText);
    EXPECT_TRUE(subkeysOf(RegistryRoot::CurrentUser, kKey).empty());
}

// Subkey names are paths of Java executables, among others.
const std::vector<std::string> kOddNames = {"c:/program files/java/jre6/bin/java.exe",
                                            "/usr/lib/jvm/bin/java",
                                            "100%",
                                            "%2F",
                                            "=equals",
                                            ".hidden",
                                            "..x",
                                            "a b",
                                            kAccented};

// A backslash and the empty name are tried only as value names, since in a key path the backslash
// separates subkeys.
INSTANTIATE_TEST_SUITE_P(Table, OddValueNames,
                         ::testing::Values(kOddNames[0], kOddNames[1], kOddNames[2], kOddNames[3], kOddNames[4],
                                           kOddNames[5], kOddNames[6], kOddNames[7], kOddNames[8],
                                           std::string("back\\slash"), std::string()));

class OddSubkeyNames : public RegistryStore, public ::testing::WithParamInterface<std::string> {};

// The odd subkey and a sibling "plain" must both be listed under their exact names, and the value
// beneath the odd one must read back.
TEST_P(OddSubkeyNames, RoundTripAndEnumerate) {
    writeRegistryText(RegistryRoot::CurrentUser, std::string(kKey) + "\\" + GetParam(), "x", "1");
    writeRegistryText(RegistryRoot::CurrentUser, std::string(kKey) + "\\plain", "x", "2");
    std::vector<std::string> expected{GetParam(), "plain"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(subkeysOf(RegistryRoot::CurrentUser, kKey), expected);
    std::string read;
    ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, std::string(kKey) + "\\" + GetParam(), "x", read));
    EXPECT_EQ(platform::registryText(read), "1");
}

// Every odd name is also tried as a subkey.
INSTANTIATE_TEST_SUITE_P(Table, OddSubkeyNames, ::testing::ValuesIn(kOddNames));

TEST_F(RegistryStore, KeepsTypeAndEveryByteOfBinaryData) {
    // The explicit length of 8 keeps the embedded NULs; the bytes also include 0xff, 0x80, newline
    // and CR.
    std::string bytes("\x01\x00\xff\x7f\n\r\x00\x80", 8);
    writeRegistryBinary(RegistryRoot::CurrentUser, kKey, "LastWriteTime", bytes);
    std::string read;
    uint32_t type = 0;
    ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, kKey, "LastWriteTime", read, &type));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(type, platform::kRegistryBinary);
}

// A shorter value over a longer one must leave none of the old bytes behind.
TEST_F(RegistryStore, ANewValueReplacesTheOldOne) {
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "Version", "a much longer first value");
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "Version", "1.6");
    std::string read;
    ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, kKey, "Version", read));
    EXPECT_EQ(platform::registryText(read), "1.6");
}

// A path that does not exist does not open, and an absent value in an existing key reads as false.
TEST_F(RegistryStore, MissingKeysAndValuesReadAsAbsent) {
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, "SOFTWARE\\nothing\\here"),
              platform::kNoRegistryKey);
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "present", "1");
    std::string read;
    EXPECT_FALSE(readRegistryData(RegistryRoot::CurrentUser, kKey, "absent", read));
}

// The limit is the largest byte count accepted: nine bytes fail with 8 and leave the output
// unchanged, then succeed with 9.
TEST_F(RegistryStore, DataLongerThanTheLimitIsNotRead) {
    writeRegistryBinary(RegistryRoot::CurrentUser, kKey, "nine", "123456789");
    platform::ScopedRegistryKey key(platform::openRegistryKey(RegistryRoot::CurrentUser, kKey));
    ASSERT_TRUE(key);
    std::string read = "unchanged";
    EXPECT_FALSE(platform::readRegistryValue(key.get(), "nine", 8, read, nullptr));
    EXPECT_EQ(read, "unchanged");
    EXPECT_TRUE(platform::readRegistryValue(key.get(), "nine", 9, read, nullptr));
    EXPECT_EQ(read, "123456789");
}

// Deleting needs a writable handle from createRegistryKey; the inner block closes it before the
// reads, and the sibling value must survive.
TEST_F(RegistryStore, DeletedValueIsGoneAndDeletingItAgainFails) {
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "pid", "1234");
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "other", "kept");
    {
        platform::ScopedRegistryKey key(platform::createRegistryKey(RegistryRoot::CurrentUser, kKey));
        ASSERT_TRUE(key);
        EXPECT_TRUE(platform::deleteRegistryValue(key.get(), "pid"));
        EXPECT_FALSE(platform::deleteRegistryValue(key.get(), "pid"));
    }
    std::string read;
    EXPECT_FALSE(readRegistryData(RegistryRoot::CurrentUser, kKey, "pid", read));
    EXPECT_TRUE(readRegistryData(RegistryRoot::CurrentUser, kKey, "other", read));
}

// A handle from openRegistryKey only reads: both the write and the delete fail, and the value
// stays "1".
TEST_F(RegistryStore, KeysOpenedForReadingRefuseWrites) {
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "value", "1");
    platform::ScopedRegistryKey key(platform::openRegistryKey(RegistryRoot::CurrentUser, kKey));
    ASSERT_TRUE(key);
    EXPECT_FALSE(platform::writeRegistryValue(key.get(), "value", platform::kRegistryText, "2"));
    EXPECT_FALSE(platform::deleteRegistryValue(key.get(), "value"));
    std::string read;
    ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, kKey, "value", read));
    EXPECT_EQ(platform::registryText(read), "1");
}

// Only direct children are listed: "deeper" sits one level down and "CurrentVersion" is a value,
// so neither appears.
TEST_F(RegistryStore, EnumeratesSubkeysButNotValues) {
    writeRegistryText(RegistryRoot::CurrentUser, std::string(kKey) + "\\1.6", "JavaHome", "a");
    writeRegistryText(RegistryRoot::CurrentUser, std::string(kKey) + "\\1.6.0_20\\deeper", "JavaHome", "b");
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "CurrentVersion", "1.6");
    EXPECT_EQ(subkeysOf(RegistryRoot::CurrentUser, kKey), (std::vector<std::string>{"1.6", "1.6.0_20"}));
    EXPECT_TRUE(subkeysOf(RegistryRoot::CurrentUser, std::string(kKey) + "\\1.6").empty());
}

// The same key and value name under the two roots hold separate data.
TEST_F(RegistryStore, TheTwoRootsAreSeparate) {
    writeRegistryText(RegistryRoot::LocalMachine, kKey, "where", "machine");
    writeRegistryText(RegistryRoot::CurrentUser, kKey, "where", "user");
    std::string machine;
    std::string user;
    ASSERT_TRUE(readRegistryData(RegistryRoot::LocalMachine, kKey, "where", machine));
    ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, kKey, "where", user));
    EXPECT_EQ(platform::registryText(machine), "machine");
    EXPECT_EQ(platform::registryText(user), "user");
}

// What a sandboxed test writes is gone once its sandbox ends: the real
// registry never saw it.
TEST(RegistrySandbox, KeepsWritesAwayFromTheRealRegistry) {
    testing_support::TempDir unique;
    // The TempDir's unique name gives a key no earlier run can have left behind, so the checks
    // after the sandbox cannot be fooled.
    std::string key = "SOFTWARE\\quillmarsh\\zelto\\sandbox-" + unique.path().filename().string();
    {
        testing_support::RegistrySandbox sandbox;
        writeRegistryText(RegistryRoot::CurrentUser, key, "v", "1");
        writeRegistryText(RegistryRoot::LocalMachine, key, "v", "1");
        std::string read;
        ASSERT_TRUE(readRegistryData(RegistryRoot::CurrentUser, key, "v", read));
    }
    // Once the sandbox is gone, the key opens in neither root.
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, key), platform::kNoRegistryKey);
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::LocalMachine, key), platform::kNoRegistryKey);
}

}  // namespace
