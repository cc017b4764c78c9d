/*
 * Checks AtomicOutput, which writes through stream() to a temporary file beside the target and
 * replaces the target only on commit. If the object is destroyed without a commit, the temporary
 * file is removed and any existing target is left untouched. commit sets the given permission bits
 * and replaces the target. A failed commit or a failed construction leaves no stray file, which
 * listTree snapshots prove by showing the whole directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PackError.h"
#include "PackTestFiles.h"
#include "output/AtomicOutput.h"

namespace {

using pack_test::TempDir;

TEST(AtomicOutput, UncommittedOutputLeavesNoTraceAndTheTargetAlone) {
    TempDir dir;
    pack_test::writeBytes(dir.file("out.exe"), "previous");
    {
        pack::AtomicOutput output(dir.file("out.exe"));
        output.stream() << "new content";
        EXPECT_TRUE(pack_test::exists(output.tempPath()));
        // The temporary file lives in the target's directory, so the final rename never crosses
        // filesystems.
        EXPECT_EQ(std::filesystem::path(output.tempPath()).parent_path(), dir.path());
    }
    EXPECT_EQ(pack_test::listTree(dir.path()), (std::set<std::string>{"out.exe"}));
    EXPECT_EQ(pack_test::readBytes(dir.file("out.exe")), "previous");
}

TEST(AtomicOutput, CommitReplacesTheTargetWithTheGivenMode) {
    TempDir dir;
    // After commit the file must hold exactly "new", with nothing left of the longer old content.
    pack_test::writeBytes(dir.file("out.exe"), "previous content that is longer");
    {
        pack::AtomicOutput output(dir.file("out.exe"));
        output.stream() << "new";
        output.commit(0750);
    }
    EXPECT_EQ(pack_test::listTree(dir.path()), (std::set<std::string>{"out.exe"}));
    EXPECT_EQ(pack_test::readBytes(dir.file("out.exe")), "new");
    struct stat info {};
    ASSERT_EQ(stat(dir.file("out.exe").c_str(), &info), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST(AtomicOutput, FailedRenameRemovesTheTemporaryFile) {
    TempDir dir;
    // A non-empty directory in the way makes replacing the target fail.
    std::filesystem::create_directories(dir.file("out.exe/inside"));
    {
        pack::AtomicOutput output(dir.file("out.exe"));
        output.stream() << "x";
        EXPECT_THROW(output.commit(0644), pack::PackError);
    }
    EXPECT_EQ(pack_test::listTree(dir.path()), (std::set<std::string>{"out.exe", "out.exe/inside"}));
}

TEST(AtomicOutput, MissingDirectoryIsAnError) {
    TempDir dir;
    // The constructor throws when the directory is missing, and nothing is created anywhere.
    EXPECT_THROW(pack::AtomicOutput(dir.file("absent/out.exe")), pack::PackError);
    EXPECT_TRUE(pack_test::listTree(dir.path()).empty());
}

}  // namespace
