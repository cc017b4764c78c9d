// A launcher packed from a minimal configuration finds Java the usual ways and says what went wrong when it cannot.
#include <gtest/gtest.h>

#include "Harness.h"

namespace e2e {
namespace {

// JDK home handed to the launcher in JAVA_HOME; the first run only succeeds if a runtime really
// exists at this path.
const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

TEST(DefaultsOnLinux, MinimalConfigurationFindsJavaHomeOrExplainsWhatIsMissing) {
    Workspace ws(Platform::Linux);
    std::string launcher = ws.launcherName("app");
    // The configuration names only the main class and the test application jar, so everything else
    // comes from the defaults that packWithDefaults applies.
    ProcessResult packed = ws.packWithDefaults(
        "main.class = com.example.App\nclasspath = A1" + std::string(ZELTO_TEST_APP_JAR) + "\n", launcher);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    std::string record = (ws.dir() / "record.txt").string();

    // PATH points at a directory that does not exist, so JAVA_HOME alone must lead to the runtime;
    // the recorder file then has to contain the passed argument "one".
    ProcessResult found =
        ws.run(launcher, {"one"}, {{"JAVA_HOME", kJdk}, {"PATH", "/nonexistent"}, {"ZELTO_TEST_RECORD", record}});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_NE(readFile(record).find("one"), std::string::npos);

    // With JAVA_HOME and ZELTO_JAVA_HOME both empty and PATH unusable, the launcher must end with
    // exit code 83 and print the default text that ends in "(error 64)".
    ProcessResult missing =
        ws.run(launcher, {}, {{"JAVA_HOME", ""}, {"ZELTO_JAVA_HOME", ""}, {"PATH", "/nonexistent"}});
    EXPECT_EQ(missing.exitCode, 83);
    EXPECT_NE(missing.err.find("No suitable Java runtime was found. Install Java 8 or later, or set JAVA_HOME. "
                               "(error 64)\n"),
              std::string::npos)
        << missing.err;
}

TEST(DefaultsOnWindows, MinimalConfigurationFindsJavaHome) {
    Workspace ws(Platform::Windows);
    if (ws.templatePath().empty()) GTEST_SKIP() << "Windows build missing";
    std::string launcher = ws.launcherName("app");
    ProcessResult packed = ws.packWithDefaults("main.class = x.Y\n", launcher);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // A fake runtime laid out with bin/client; the file named by ZELTO_FAKEJVM_LOG receives the
    // arguments it was started with, one line per argument.
    std::filesystem::path home = ws.makeFakeRuntime("runtime", "bin/client");
    ProcessResult started = ws.run(
        launcher, {}, {{"JAVA_HOME", windowsPath(home)}, {"ZELTO_FAKEJVM_LOG", windowsPath(ws.dir() / "record.txt")}});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_NE(readFile(ws.dir() / "record.txt").find("main arg 1: x.Y\n"), std::string::npos);
    EXPECT_NE(readFile(ws.dir() / "record.txt").find("main arg 0: true\n"), std::string::npos);  // windowed
}

}  // namespace
}  // namespace e2e
