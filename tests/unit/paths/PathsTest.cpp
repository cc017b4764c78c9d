/*
 * Tests the helpers in paths/Paths.h. These decide whether a path is relative, resolve paths
 * against the executable's directory, normalise and lower-case paths, check whether files exist,
 * resolve path lists and probe whether a directory can be written. The isRelativePath table is
 * chosen by the platform's path separator. native() rewrites backslashes so that one Windows-style
 * literal also works on POSIX.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "paths/Paths.h"
#include "platform/Platform.h"

namespace {

// The path separator alone decides which rules the tests expect.
const bool kWindows = platform::kPathSeparator == '\\';

// Writes a path of the Windows table with this platform's separator.
std::string native(std::string path) {
    for (char& c : path)
        if (c == '\\') c = platform::kPathSeparator;
    return path;
}

struct RelativeCase {
    const char* path;
    bool relative;
};

class IsRelative : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(IsRelative, FollowsThePlatformsRule) { EXPECT_EQ(isRelativePath(GetParam().path), GetParam().relative); }

// Drive-plus-separator and UNC paths are absolute, even after a leading quote. "\\x", "C:x" and
// "C:/x" count as relative.
const std::vector<RelativeCase> kWindowsCases = {{"C:\\x", false},
                                                 {"\\\\server\\share", false},
                                                 {"\"C:\\x", false},
                                                 {"x", true},
                                                 {"lib\\a.jar", true},
                                                 {"\\x", true},
                                                 {"C:x", true},
                                                 {"C:/x", true},
                                                 {"ab", true},
                                                 {"\"C:", true},
                                                 {"", true}};
// A leading '/' is absolute, even after a quote, and "C:\\x" is an ordinary relative name.
const std::vector<RelativeCase> kPosixCases = {{"/x", false}, {"/", false},        {"\"/x", false},
                                               {"x", true},   {"lib/a.jar", true}, {"C:\\x", true},
                                               {"./x", true}, {"\"", true},        {"", true}};

INSTANTIATE_TEST_SUITE_P(Table, IsRelative,
                         ::testing::ValuesIn(platform::kPathSeparator == '\\' ? kWindowsCases : kPosixCases));

// canonical resolves links so that the file check uses the real directory. The returned text must
// still end with a separator.
TEST(ExeDirectory, IsTheTestProgramsDirectoryWithItsSeparator) {
    std::filesystem::path dir = std::filesystem::canonical(std::filesystem::path(exeDirectory()));
    EXPECT_TRUE(std::filesystem::exists(dir / (kWindows ? "unit_tests.exe" : "unit_tests")));
    EXPECT_EQ(exeDirectory().back(), platform::kPathSeparator);
}

TEST(ResolveAppPath, RelativePathsHangBelowTheExecutablesDirectory) {
    const std::string& dir = exeDirectory();
    // An empty path resolves to the directory itself, with its trailing separator.
    EXPECT_EQ(resolveAppPath(""), dir);
    EXPECT_EQ(resolveAppPath(native("lib\\a.jar")), dir + native("lib\\a.jar"));
    // The doubled separator inside the relative part collapses to one.
    EXPECT_EQ(resolveAppPath(native("lib\\\\a.jar")), dir + native("lib\\a.jar"));
    if (kWindows) {
        EXPECT_EQ(resolveAppPath("\\x"), dir + "x");  // the doubled separator collapses
        EXPECT_EQ(resolveAppPath("D:\\y"), "D:\\y");
    } else {
        // An absolute POSIX path is kept apart from collapsing "//" to "/".
        EXPECT_EQ(resolveAppPath("/y//z"), "/y/z");
    }
}

TEST(FullPath, ResolvesDotDotAndLowerCasesUnlessAsked) {
    std::string dir = exeDirectory();
    // Searching from size - 2 skips the trailing separator, and + 1 keeps the parent's separator.
    // For example, "/opt/app/bin/" gives "/opt/app/".
    std::string parent = dir.substr(0, dir.find_last_of(platform::kPathSeparator, dir.size() - 2) + 1);
    EXPECT_EQ(fullPath(native("..\\Jre"), true), parent + "Jre");
    std::string lowered = parent + "Jre";
    // Passing false lower-cases only on Windows, so on POSIX the expected path keeps "Jre".
    if (kWindows)
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(fullPath(native("..\\Jre"), false), lowered);
    // "." segments are dropped and "b\\.." cancels out, leaving "a\\c" below the directory.
    EXPECT_EQ(fullPath(native(".\\a\\.\\b\\..\\c"), true), dir + native("a\\c"));
}

TEST(LowerCasePath, ChangesOnlyTheLettersAToZ) {
    std::string path = "C:\\ABC\\caf\xc3\x89";  // UTF-8 on Linux, two ANSI characters on Windows
    lowerCasePath(path);
    // On POSIX the path is left entirely unchanged. On Windows only A to Z are lowered, and the
    // two bytes after "caf" stay as they are.
    EXPECT_EQ(path, kWindows ? "c:\\abc\\caf\xc3\x89" : "C:\\ABC\\caf\xc3\x89");
}

TEST(PathExists, RootsAreThereWithoutAsking) {
    if (kWindows) {
        // Drive roots count as present even for a drive that may not exist, while a path below
        // such a drive does not.
        for (const char* root : {"C:\\", "C:\\.", "Q:\\", "Q:\\.\\."}) EXPECT_TRUE(pathExists(root)) << root;
        EXPECT_FALSE(pathExists("Q:\\nothing"));
    } else {
        for (const char* root : {"/", "/."}) EXPECT_TRUE(pathExists(root)) << root;
    }
}

TEST(FileExists, FilesAndDirectoriesWithTheirLastWriteTime) {
    testing_support::TempDir dir;
    std::string older = dir.file("older.txt"), newer = dir.file("newer.txt");
    testing_support::writeBytes(older, "x");
    testing_support::writeBytes(newer, "y");
    // Both set explicitly: the runtime may store times at a coarser grain than it reads.
    auto reference = std::filesystem::last_write_time(newer);
    std::filesystem::last_write_time(newer, reference);
    std::filesystem::last_write_time(older, reference - std::chrono::hours(1));
    uint64_t olderTime = 0, newerTime = 0;
    ASSERT_TRUE(fileExists(older, &olderTime));
    ASSERT_TRUE(fileExists(newer, &newerTime));
    // One hour is 3600 seconds × 10^7 ticks per second.
    EXPECT_EQ(newerTime - olderTime, 36000000000ULL);  // 100-ns ticks
    EXPECT_GT(olderTime, 116444736000000000ULL);       // after 1970 counted from 1601
    EXPECT_TRUE(fileExists(dir.path().string()));
    EXPECT_TRUE(pathExists(dir.path().string()));
    EXPECT_FALSE(fileExists(dir.file("missing")));
    EXPECT_FALSE(pathExists(dir.file("missing")));
}

TEST(ResolvePathList, SkipsEmptyEntries) {
    const std::string& dir = exeDirectory();
    // The ';' separator is used for both input and output here. Empty entries are skipped and no
    // trailing separator is left.
    EXPECT_EQ(resolvePathList("a;;b;"), dir + "a;" + dir + "b");
    EXPECT_EQ(resolvePathList(";;"), "");
}

TEST(IsDirWritable, LeavesNoProbeBehind) {
    testing_support::TempDir dir;
    EXPECT_TRUE(isDirWritable(dir.path().string()));
    // The probe file it writes is removed, leaving the directory empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(isDirWritable(dir.file("missing")));
    EXPECT_FALSE(isDirWritable(kWindows ? "Z:\\proc" : "/proc"));  // takes no directories, even from root
}

}  // namespace
