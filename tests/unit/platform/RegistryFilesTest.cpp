// The file-backed registry store of systems without a registry.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "platform/PlatformRegistry.h"
#include "platform/posix/RegistryFormat.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryRoot;
using testing_support::readBytes;
using testing_support::writeBytes;

// Restores an environment variable when the test ends.
class SavedEnv {
public:
    // Copies the value at once into a std::string, because a later setEnv or unsetEnv may leave
    // the pointer from getenv dangling.
    explicit SavedEnv(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        if (had_) value_ = value;
    }
    // Puts the environment back as it was: the saved value if the variable existed, otherwise
    // removes it, so a variable a test created leaves no trace.
    ~SavedEnv() {
        if (had_)
            testing_support::setEnv(name_, value_);
        else
            testing_support::unsetEnv(name_);
    }

private:
    std::string name_;
    std::string value_;
    // Tells an unset variable apart from one set to the empty string, which the destructor
    // restores differently.
    bool had_ = false;
};

// The store at its real roots, with the per-user root moved into a scratch
// directory through XDG_CONFIG_HOME.
class RegistryFiles : public ::testing::Test {
protected:
    // Runs after every member is built, so savedXdg and savedHome have already kept the values
    // from before the test; their destructors bring them back afterwards.
    void SetUp() override { testing_support::setEnv("XDG_CONFIG_HOME", config.string()); }
    // Where the store keeps CurrentUser keys while XDG_CONFIG_HOME is set, for example
    // <scratch>/config/zelto/registry.
    fs::path userRoot() const { return config / "zelto" / "registry"; }

    // Declared before config, whose initialiser reads dir.path(); members are built in declaration
    // order.
    testing_support::TempDir dir;
    fs::path config = dir.path() / "config";
    SavedEnv savedXdg{"XDG_CONFIG_HOME"};
    SavedEnv savedHome{"HOME"};
};

// Creates the key if needed and writes a text value; gives false if either step fails, and the
// scoped handle closes the key on return.
bool writeValue(RegistryRoot root, const std::string& key, const std::string& name, const std::string& data) {
    platform::ScopedRegistryKey handle(platform::createRegistryKey(root, key));
    return handle && platform::writeRegistryValue(handle.get(), name, platform::kRegistryText, data);
}

// Reads from CurrentUser only; SIZE_MAX sets no size limit and nullptr asks for no type.
bool readValue(const std::string& key, const std::string& name, std::string& data) {
    platform::ScopedRegistryKey handle(platform::openRegistryKey(RegistryRoot::CurrentUser, key));
    return handle && platform::readRegistryValue(handle.get(), name, SIZE_MAX, data, nullptr);
}

// Each backslash-separated part becomes a directory, and the slashes inside the last part are
// escaped as %2F so the Java path stays one name. The value file is "=" plus the value name,
// holding the ZREG1 header, the type, the byte count (7, the length of "17.0.15"), a newline, then
// the data.
TEST_F(RegistryFiles, LiveUnderXdgConfigHomeOneDirectoryPerKey) {
    ASSERT_TRUE(writeValue(RegistryRoot::CurrentUser, "SOFTWARE\\quillmarsh\\zelto\\jvms\\/usr/bin/java", "Version",
                           "17.0.15"));
    fs::path key = userRoot() / "SOFTWARE" / "quillmarsh" / "zelto" / "jvms" / "%2Fusr%2Fbin%2Fjava";
    ASSERT_TRUE(fs::is_directory(key));
    EXPECT_EQ(readBytes((key / "=Version").string()), "ZREG1 1 7\n17.0.15");
    // Nothing but the value itself: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(key), fs::directory_iterator()), 1);
}

// With no XDG_CONFIG_HOME the user root moves to $HOME/.config/zelto/registry.
TEST_F(RegistryFiles, FallBackToDotConfigInHome) {
    testing_support::unsetEnv("XDG_CONFIG_HOME");
    testing_support::setEnv("HOME", (dir.path() / "home").string());
    ASSERT_TRUE(writeValue(RegistryRoot::CurrentUser, "k", "v", "1"));
    EXPECT_TRUE(fs::exists(dir.path() / "home" / ".config" / "zelto" / "registry" / "k" / "=v"));
}

// A relative XDG_CONFIG_HOME counts as unset, and $HOME/.config is used instead.
TEST_F(RegistryFiles, IgnoreARelativeXdgConfigHome) {
    testing_support::setEnv("XDG_CONFIG_HOME", "relative/config");
    testing_support::setEnv("HOME", (dir.path() / "home").string());
    ASSERT_TRUE(writeValue(RegistryRoot::CurrentUser, "k", "v", "1"));
    EXPECT_TRUE(fs::exists(dir.path() / "home" / ".config" / "zelto" / "registry" / "k" / "=v"));
}

// Keys under the machine root cannot be created from this store.
TEST_F(RegistryFiles, TheMachineStoreIsReadOnly) {
    EXPECT_EQ(platform::createRegistryKey(RegistryRoot::LocalMachine, "SOFTWARE\\quillmarsh\\zelto\\locatedjvms"),
              platform::kNoRegistryKey);
}

struct DamagedCase {
    const char* name;
    std::string content;
};

class DamagedValueFile : public RegistryFiles, public ::testing::WithParamInterface<DamagedCase> {};

// A valid write first makes the key and the value file exist, so only the damaged bytes can make
// the read fail, and a failed read must leave the output untouched.
TEST_P(DamagedValueFile, ReadsAsAbsent) {
    ASSERT_TRUE(writeValue(RegistryRoot::CurrentUser, "k", "Version", "1.6.0_20"));
    writeBytes((userRoot() / "k" / "=Version").string(), GetParam().content);
    std::string data = "unchanged";
    EXPECT_FALSE(readValue("k", "Version", data));
    EXPECT_EQ(data, "unchanged");
}

// TornData declares 8 bytes but 7 follow, TrailingBytes declares 3 but 4 follow, the Huge rows
// overflow their numbers, a negative size and another magic are refused; each name becomes the
// test name.
INSTANTIATE_TEST_SUITE_P(Table, DamagedValueFile,
                         ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"TornHeader", "ZREG1 1"},
                                           DamagedCase{"TornData", "ZREG1 1 8\n1.6.0_2"},
                                           DamagedCase{"TrailingBytes", "ZREG1 1 3\n1.6x"},
                                           DamagedCase{"Garbage",
                                                       "\x7f"
                                                       "ELF\x02\x01\x01"},
                                           DamagedCase{"SignedSize", "ZREG1 1 -3\n1.6"},
                                           DamagedCase{"HugeType", "ZREG1 99999999999 3\n1.6"},
                                           DamagedCase{"HugeSize", "ZREG1 1 99999999999999999999999\n1.6"},
                                           DamagedCase{"OtherMagic", "ZREG2 1 3\n1.6"}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// Only the directory "real" is listed: the .tmp-dir directory, the .tmp- file and a file without
// the "=" prefix are skipped, so index 1 already gives NoMoreItems.
TEST_F(RegistryFiles, LeftoversAndForeignFilesAreNotSubkeys) {
    ASSERT_TRUE(writeValue(RegistryRoot::CurrentUser, "k\\real", "v", "1"));
    fs::create_directories(userRoot() / "k" / ".tmp-dir");
    writeBytes((userRoot() / "k" / ".tmp-abc123").string(), "ZREG1 1 1\n2");
    writeBytes((userRoot() / "k" / "plainfile").string(), "x");
    platform::ScopedRegistryKey key(platform::openRegistryKey(RegistryRoot::CurrentUser, "k"));
    ASSERT_TRUE(key);
    std::string name;
    ASSERT_EQ(platform::registrySubkeyName(key.get(), 0, name), platform::SubkeyResult::Found);
    EXPECT_EQ(name, "real");
    EXPECT_EQ(platform::registrySubkeyName(key.get(), 1, name), platform::SubkeyResult::NoMoreItems);
}

struct EscapeCase {
    std::string name;
    std::string component;
};

class NameEscaping : public ::testing::TestWithParam<EscapeCase> {};

// Every name must become one path component and come back unchanged: '/' gives %2F, '%' gives %25,
// a leading "." gives %2E so "." and ".." are never directory entries, a leading "=" gives %3D, a
// NUL gives %00, while an "=" further in, UTF-8 bytes and the empty name stay as they are.
TEST_P(NameEscaping, IsOneComponentAndReversible) {
    namespace rf = platform::registry_format;
    EXPECT_EQ(rf::escapeName(GetParam().name), GetParam().component);
    EXPECT_EQ(rf::unescapeName(GetParam().component), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Table, NameEscaping,
                         ::testing::Values(EscapeCase{"c:/x/java.exe", "c:%2Fx%2Fjava.exe"},
                                           EscapeCase{"100%", "100%25"}, EscapeCase{".", "%2E"},
                                           EscapeCase{"..", "%2E."}, EscapeCase{"=v", "%3Dv"},
                                           EscapeCase{"a=.b", "a=.b"}, EscapeCase{std::string("n\0l", 3), "n%00l"},
                                           EscapeCase{"caf\xC3\xA9", "caf\xC3\xA9"}, EscapeCase{"", ""}));

// A '%' not followed by two hex digits stays literal: "50%" ends there, "%zz" is not hex and "%4"
// has only one digit.
TEST(NameUnescaping, KeepsAPercentThatStartsNoEscape) {
    EXPECT_EQ(platform::registry_format::unescapeName("50%"), "50%");
    EXPECT_EQ(platform::registry_format::unescapeName("%zz%4"), "%zz%4");
}

}  // namespace
