// The Java runtime library goes into every launcher unless --no-runtime is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "BlockParser.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"

namespace {

using pack_test::TempDir;

// The library the build puts beside the builder (../lib relative to its bin directory).
std::string besideBuilder() {
    // Two parent_path steps go from bin/zelto-pack up to the install root: /x/bin/zelto-pack leads
    // to /x/lib/zelto-runtime.jar.
    return (std::filesystem::path(ZELTO_PACK_PATH).parent_path().parent_path() / "lib" / "zelto-runtime.jar").string();
}

// block stays empty when the builder fails, so tests check exitCode before reading it.
struct Packed {
    pack_test::ProcessResult result;
    pack_test::ParsedBlock block;
};

// Every run gets the same inputs. old/zelto-runtime.jar is only packed when a config names it. The
// output is parsed from the end of the ELF template bytes, where the block starts.
Packed packIn(const TempDir& dir, const std::string& config, std::vector<std::string> extra) {
    pack_test::writeBytes(dir.file("launcher"), pack_test::simpleElf());
    pack_test::writeBytes(dir.file("app.conf"), config);
    pack_test::writeBytes(dir.file("app.jar"), "application");
    pack_test::writeBytes(dir.file("old/zelto-runtime.jar"), "an older library");
    std::vector<std::string> arguments = {"--template", "launcher", "--config", "app.conf", "--out", "out"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Packed packed{pack_test::runPackProcess(arguments, dir.path().string(), true), {}};
    if (packed.result.exitCode == 0)
        packed.block = pack_test::parseBlock(pack_test::readBytes(dir.file("out")), pack_test::simpleElf().size());
    return packed;
}

TEST(RuntimeJar, TheLibraryBesideTheBuilderIsIncludedAfterTheApplicationsFiles) {
    // The other expectations only mean something if the build placed the library here.
    ASSERT_TRUE(pack_test::exists(besideBuilder())) << besideBuilder();
    TempDir dir;
    // The runtime library is appended after the config's files: the count is 2, and both the names
    // list and the payloads put app.jar first.
    Packed packed = packIn(dir, "main.class = com.example.Main\nfile = app.jar\n", {});
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    EXPECT_EQ(packed.block.narrow[2002], "2");
    EXPECT_EQ(packed.block.narrow[2003], "app.jar;zelto-runtime.jar");
    EXPECT_EQ(packed.block.payloads, (std::vector<std::string>{"application", pack_test::readBytes(besideBuilder())}));
}

TEST(RuntimeJar, RuntimeJarOptionNamesAnotherLibrary) {
    TempDir dir;
    pack_test::writeBytes(dir.file("mine/zelto-runtime.jar"), "my build of the library");
    // Without file lines the named library is the only file, and it keeps its base name in the
    // list.
    Packed packed = packIn(dir, "main.class = M\n", {"--runtime-jar", "mine/zelto-runtime.jar"});
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    EXPECT_EQ(packed.block.narrow[2003], "zelto-runtime.jar");
    EXPECT_EQ(packed.block.payloads, (std::vector<std::string>{"my build of the library"}));
}

TEST(RuntimeJar, NoRuntimeLeavesItOutAndMainClassOptional) {
    TempDir dir;
    // --no-runtime also drops the main.class requirement, and key 122 is absent rather than empty.
    Packed packed = packIn(dir, "file = app.jar\n", {"--no-runtime"});
    ASSERT_EQ(packed.result.exitCode, 0) << packed.result.standardError;
    EXPECT_EQ(packed.block.narrow[2003], "app.jar");
    EXPECT_EQ(packed.block.narrow.count(122), 0u);
}

// message only needs to appear somewhere in standard error.
struct FailureCase {
    const char* name;
    const char* config;
    std::vector<std::string> extra;
    int exitCode;
    const char* message;
};

// gtest uses this to print a parameter, which shows the row name instead of a byte dump.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class RuntimeJarFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(RuntimeJarFailure, EndsWithOneLineAndWritesNothing) {
    TempDir dir;
    Packed packed = packIn(dir, GetParam().config, GetParam().extra);
    EXPECT_EQ(packed.result.exitCode, GetParam().exitCode);
    EXPECT_NE(packed.result.standardError.find(GetParam().message), std::string::npos) << packed.result.standardError;
    // A failing run must leave no out file at all, not even a partial one.
    EXPECT_FALSE(pack_test::exists(dir.file("out")));
}

// Content errors exit with 1, and the conflicting pair of options exits with 2. An empty
// main.class counts as not set, and a directory is reported the same way as a missing library.
INSTANTIATE_TEST_SUITE_P(
    Table, RuntimeJarFailure,
    testing::Values(FailureCase{"NoMainClass", "file = app.jar\n", {}, 1, "main.class (key 122) is not set"},
                    FailureCase{"EmptyMainClass", "main.class =\n", {}, 1, "main.class (key 122) is not set"},
                    FailureCase{"MissingRuntimeJar",
                                "main.class = M\n",
                                {"--runtime-jar", "absent.jar"},
                                1,
                                "the runtime library 'absent.jar' was not found"},
                    FailureCase{"RuntimeJarIsADirectory",
                                "main.class = M\n",
                                {"--runtime-jar", "."},
                                1,
                                "the runtime library '.' was not found"},
                    FailureCase{"RuntimeJarBesideAnIncludedLibrary",
                                "main.class = M\nfile = old/zelto-runtime.jar\n",
                                {"--runtime-jar", "app.jar"},
                                1,
                                "--runtime-jar 'app.jar' and the included file 'old/zelto-runtime.jar' are both"},
                    FailureCase{"BothOptions",
                                "main.class = M\n",
                                {"--no-runtime", "--runtime-jar", "app.jar"},
                                2,
                                "--no-runtime and --runtime-jar exclude each other"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The builder is copied into a fresh tools/bin with no library beside it. It must then look in
// tools/lib, as besideBuilder computes, and stop before writing out.
TEST(RuntimeJar, ABuilderWithoutTheLibraryBesideItStopsWithoutOutput) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "tools" / "bin");
    std::filesystem::copy_file(ZELTO_PACK_PATH, dir.path() / "tools" / "bin" / "zelto-pack");
    pack_test::writeBytes(dir.file("launcher"), pack_test::simpleElf());
    pack_test::writeBytes(dir.file("app.conf"), "main.class = M\n");
    std::string command = "cd '" + dir.path().string() +
                          "' && tools/bin/zelto-pack --template launcher --config app.conf --out out 2>err";
    // std::system returns a wait status, so WIFEXITED and WEXITSTATUS are needed to read the exit
    // code.
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string error = pack_test::readBytes(dir.file("err"));
    EXPECT_NE(error.find("tools/lib/zelto-runtime.jar' was not found"), std::string::npos) << error;
    EXPECT_FALSE(pack_test::exists(dir.file("out")));
}

}  // namespace
