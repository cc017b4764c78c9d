// The application's entry point as the runtime in use starts it: Java 25 also starts instance and argument-less
// main methods, an older runtime only public static void main(String[]), through the launcher as with `java -cp`.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";
const std::string kTemurin25 = "/usr/lib/jvm/temurin-25-jdk-amd64";

struct EntryPointCase {
    const char* name;
    const char* source;  // the class Main in the default package
    const std::string* runtime;
    int exitCode;
    const char* out;  // what main prints; for a refusal, what standard error holds
};

const EntryPointCase kCases[] = {
    {"InstanceMainOn25", "class Main { void main() { System.out.println(\"instance main\"); } }", &kTemurin25, 0,
     "instance main\n"},
    {"StaticMainWithoutArgumentsOn25", "class Main { static void main() { System.out.println(\"static main()\"); } }",
     &kTemurin25, 0, "static main()\n"},
    {"InstanceMainWithArgumentsOn25",
     "class Main { void main(String[] a) { System.out.println(\"args \" + String.join(\"|\", a)); } }", &kTemurin25, 0,
     "args one|two words\n"},
    {"ClassicMainOn25",
     "public class Main { public static void main(String[] a) { System.out.println(\"classic \" + a.length); } }",
     &kTemurin25, 0, "classic 2\n"},
    {"InstanceMainOn17", "class Main { void main() { System.out.println(\"instance main\"); } }", &kJdk17, 1,
     "Main class Main has no method public static void main(String[])"},
};

class EntryPointOnLinux : public ::testing::TestWithParam<EntryPointCase> {};

TEST_P(EntryPointOnLinux, RunsWhatTheRuntimeStarts) {
    const EntryPointCase& c = GetParam();
    if (!fs::exists(kTemurin25 + "/bin/javac")) GTEST_SKIP() << "no Temurin 25 at " << kTemurin25;
    Workspace ws(Platform::Linux);
    if (ws.templatePath().empty()) GTEST_SKIP();
    fs::path sources = ws.dir() / "src", classes = ws.dir() / "classes";
    fs::create_directories(sources);
    writeFile(sources / "Main.java", c.source);
    ProcessResult compiled = runProcess(
        {kTemurin25 + "/bin/javac", "--release", "17", "-d", classes.string(), (sources / "Main.java").string()}, {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    std::string jar = (ws.dir() / "main.jar").string();
    ProcessResult jarred = runProcess({kTemurin25 + "/bin/jar", "cf", jar, "-C", classes.string(), "."}, {});
    ASSERT_EQ(jarred.exitCode, 0) << jarred.err;
    std::string launcher = ws.launcherName("app");
    ProcessResult packed = ws.packWithRuntime(
        "app.type = 2\nmain.class = Main\njvm.search = B" + *c.runtime + "\nmessage.1005 = VM failed\n", launcher,
        {"--file", jar});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ProcessResult r = ws.run(launcher, {"one", "two words"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.exitCode == 0) {
        EXPECT_EQ(r.out, c.out) << r.err;
        // The same as `java -cp` on the same runtime.
        ProcessResult java = runProcess({*c.runtime + "/bin/java", "-cp", jar, "Main", "one", "two words"}, {});
        EXPECT_EQ(java.out, r.out);
    } else {
        EXPECT_NE(r.err.find(c.out), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, EntryPointOnLinux, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
