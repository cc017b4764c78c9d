// The order of the bundled archives on the class path, on the real JDK: two archives that hold the same class and
// the same resource resolve as `java -cp` resolves them in the order they were given when the launcher keeps that
// order (files.ordered = 1), with and without the extraction cache; a launcher without the key keeps the sorted
// order it always had.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

// Which archive the class came from, and which one the resource (looked up on its own, not beside the class).
std::string whichSource(const std::string& origin) {
    return "package com.example;\n"
           "public final class Which {\n"
           "    public static void main(String[] args) throws Exception {\n"
           "        java.io.InputStream in = ClassLoader.getSystemResourceAsStream(\"which.properties\");\n"
           "        java.util.Properties properties = new java.util.Properties();\n"
           "        if (in != null) properties.load(in);\n"
           "        System.out.println(\"class from " +
           origin +
           ", resource from \" + properties.getProperty(\"origin\", \"nowhere\"));\n"
           "    }\n"
           "}\n";
}

class ClassPathOrderOnLinux : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Linux);
        if (ws->templatePath().empty()) GTEST_SKIP() << "Linux template not built";
        if (!fs::exists(kJdk + "/bin/javac")) GTEST_SKIP() << "no JDK 17 at " << kJdk;
        makeJar("z-app.jar", "app");
        makeJar("a-lib.jar", "lib");
    }

    fs::path jar(const std::string& name) const { return ws->dir() / "jars" / name; }

    void makeJar(const std::string& name, const std::string& origin) {
        fs::path staging = ws->dir() / ("src-" + origin);
        fs::create_directories(staging / "com" / "example");
        writeFile(staging / "com" / "example" / "Which.java", whichSource(origin));
        writeFile(staging / "which.properties", "origin=" + origin + "\n");
        fs::create_directories(ws->dir() / "jars");
        ProcessResult compiled = runProcess(
            {kJdk + "/bin/javac", "--release", "8", (staging / "com" / "example" / "Which.java").string()}, {});
        ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
        ProcessResult made = runProcess({kJdk + "/bin/jar", "cf", jar(name).string(), "-C", staging.string(),
                                         "com/example/Which.class", "-C", staging.string(), "which.properties"},
                                        {});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // What plain java prints with the two archives in this order.
    std::string javaWith(const std::string& first, const std::string& second) const {
        ProcessResult r = runProcess(
            {kJdk + "/bin/java", "-cp", jar(first).string() + ":" + jar(second).string(), "com.example.Which"}, {});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    std::unique_ptr<Workspace> ws;
};

TEST_P(ClassPathOrderOnLinux, ClassAndResourceComeFromTheArchiveTheOrderPutsFirst) {
    auto [ordered, cache] = GetParam();
    std::string launcher = ws->launcherName("which");
    std::string config = "main.class = com.example.Which\njvm.search = B" + kJdk + "\n" +
                         (ordered ? "files.ordered = 1\n" : "") + (cache ? "payload.cache = 1\n" : "");
    ProcessResult packed = ws->packWithRuntime(
        config, launcher, {"--file", jar("z-app.jar").string(), "--file", jar("a-lib.jar").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // The same class and resource in both: the builder warns unless the order given is kept.
    EXPECT_EQ(packed.err.find("z-app.jar and a-lib.jar both hold") != std::string::npos, !ordered) << packed.err;

    std::string expected = ordered ? javaWith("z-app.jar", "a-lib.jar") : javaWith("a-lib.jar", "z-app.jar");
    EXPECT_EQ(expected, ordered ? "class from app, resource from app\n" : "class from lib, resource from lib\n");
    std::map<std::string, std::string> environment = {{"XDG_CACHE_HOME", (ws->dir() / "xdg").string()}};
    // With the cache the second start takes the complete entry the first one made.
    for (int start = 0; start < (cache ? 2 : 1); ++start) {
        ProcessResult r = ws->run(launcher, {}, environment);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, expected) << "start " << start + 1;
    }
    EXPECT_EQ(fs::exists(ws->dir() / "xdg" / "zelto" / "cache"), cache);
}

INSTANTIATE_TEST_SUITE_P(Linux, ClassPathOrderOnLinux, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "OrderGiven" : "SortedByName") +
                                    (std::get<1>(info.param) ? "WithCache" : "PerStart");
                         });

}  // namespace
}  // namespace e2e
