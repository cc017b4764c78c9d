// The launcher temp directory and the files extracted into it are the user's
// alone, whatever the umask or the access rules of the directory they lie in.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/win32/OwnerOnlyAccess.h"
#else
#include <sys/stat.h>
#endif

#include "TestFiles.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformPath.h"

namespace {

#ifdef _WIN32

// One access entry, for the process's user, inherited by what is made inside,
// and nothing inherited from the parent. (Wine keeps a descriptor given at
// creation only as Unix permissions and reads back a made-up one: the
// descriptor is checked as the launcher hands it over.)
TEST(PrivateDirectory, DescriptorGrantsTheUserAloneAndIsProtected) {
    platform::OwnerOnlyAccess access;
    ASSERT_TRUE(access.valid());
    ASSERT_EQ(access.attributes()->lpSecurityDescriptor, access.descriptor());
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(access.descriptor(), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(access.descriptor(), &present, &acl, &defaulted));
    ASSERT_TRUE(present);
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(acl->AceCount, 1);
    ACCESS_ALLOWED_ACE* ace = nullptr;
    ASSERT_TRUE(GetAce(acl, 0, reinterpret_cast<void**>(&ace)));
    EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    EXPECT_EQ(ace->Mask, static_cast<ACCESS_MASK>(GENERIC_ALL));
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    char buffer[256];
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
    CloseHandle(token);
    EXPECT_TRUE(EqualSid(&ace->SidStart, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid));
}

// The launcher can use the directory as its own.
TEST(PrivateDirectory, IsMadeOnceAndTakesFiles) {
    testing_support::TempDir dir;
    std::string path = dir.file("private");
    ASSERT_TRUE(platform::makePrivateDirectory(path));
    EXPECT_FALSE(platform::makePrivateDirectory(path));  // an existing one is not taken
    platform::FileHandle file = platform::createFileForWrite(path + "\\app.jar");
    ASSERT_NE(file, platform::kNoFile);
    platform::closeFile(file);
}

#else

mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Under umask 000 nothing is opened to other users.
TEST(PrivateDirectory, DirectoryAndExtractedFilesIgnoreAnOpenUmask) {
    testing_support::TempDir dir;
    mode_t saved = umask(0);
    std::string path = dir.file("private");
    bool made = platform::makePrivateDirectory(path);
    platform::FileHandle file = platform::createFileForWrite(path + "/app.jar");
    umask(saved);
    ASSERT_TRUE(made);
    ASSERT_NE(file, platform::kNoFile);
    platform::closeFile(file);
    EXPECT_EQ(modeOf(path), 0700u);
    EXPECT_EQ(modeOf(path + "/app.jar"), 0600u);
    EXPECT_FALSE(platform::makePrivateDirectory(path));  // an existing one is not taken
}

#endif

}  // namespace
