#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "launch/VmOptions.h"
#include "paths/Paths.h"

namespace {

using Options = std::vector<std::string>;

class VmOptionsFiles : public ::testing::Test {
protected:
    // Writes the files; "@" in a text stands for the scratch directory and its separator.
    void write(const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) testing_support::writeBytes(dir.file(name), inDirectory(text));
    }
    std::string inDirectory(std::string text) const {
        std::string prefix = dir.file("");
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, prefix);
        return text;
    }
    Options readFrom(const std::string& name) {
        VmOptionState state;
        dispatchVmOption(state, "-include-options " + dir.file(name));
        EXPECT_TRUE(state.openFiles.empty());
        return state.options;
    }
    testing_support::TempDir dir;
};

struct IncludeCase {
    const char* description;
    std::map<std::string, std::string> files;
    Options options;
};

TEST_F(VmOptionsFiles, IncludesAddTheirOptionsInPlace) {
    const IncludeCase cases[] = {
        {"an include between options",
         {{"a", "-Da\n-include-options @b\n-Dafter\n"}, {"b", "-Db\n"}},
         {"-Da", "-Db", "-Dafter"}},
        {"a file included twice is read twice",
         {{"a", "-include-options @b\n-include-options @b\n"}, {"b", "-Db\n"}},
         {"-Db", "-Db"}},
        {"a file that includes itself is read once", {{"a", "-Da\n-include-options @a\n"}}, {"-Da"}},
        {"a cycle through another file",
         {{"a", "-Da\n-include-options @b\n"}, {"b", "-Db\n-include-options @a\n"}},
         {"-Da", "-Db"}},
        {"a missing include adds nothing", {{"a", "-include-options @missing\n-Da\n"}}, {"-Da"}},
    };
    for (const IncludeCase& c : cases) {
        write(c.files);
        EXPECT_EQ(readFrom("a"), c.options) << c.description;
    }
}

// Files that include each other many times over stop at the limit instead of
// being read an exponential number of times; every file read counts.
TEST_F(VmOptionsFiles, ReadingStopsAtTheLimitOfFiles) {
    std::string includes;
    for (size_t i = 0; i < kMaxVmOptionsFiles + 10; ++i) includes += "-include-options @b\n";
    write({{"a", includes + "-Dlast\n"}, {"b", "-Db\n"}});
    Options expected(kMaxVmOptionsFiles - 1, "-Db");
    expected.push_back("-Dlast");
    EXPECT_EQ(readFrom("a"), expected);
}

// An include names a file as opened, against the current directory: a name
// shared with the including file in the executable's directory is another
// file when the current directory differs. Names that differ only in case are
// one file where the file system ignores case.
TEST_F(VmOptionsFiles, AnIncludeIsKnownByThePathItIsOpenedBy) {
    const std::string name = "zelto-include-test.vmoptions";
    std::filesystem::path outer = std::filesystem::path(exeDirectory()) / name;
    std::filesystem::path before = std::filesystem::current_path();
    testing_support::writeBytes(outer.string(), "-Douter\n-include-options " + name + "\n");
    write({{name, "-Dinner\n-include-options " + name + "\n-include-options ZELTO-INCLUDE-TEST.VMOPTIONS\n"}});
    std::filesystem::current_path(dir.path());

    VmOptionState state;
    dispatchVmOption(state, "-include-options " + outer.string());
    std::filesystem::current_path(before);
    std::filesystem::remove(outer);
    EXPECT_EQ(state.options, (Options{"-Douter", "-Dinner"}));
}

}  // namespace
