// The Windows launcher starting itself again under Wine, with the recording test VM standing in for Java: when the
// VM's main asked for a restart (the request file made as the runtime library makes it), the same executable starts
// again as a new process with the same command line and working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>

#include "Harness.h"

namespace e2e {
namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class RestartOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        std::string fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/fakejvm/jvm.dll");
        if (ws->templatePath().empty() || !std::filesystem::exists(fakeJvm))
            GTEST_SKIP() << "Windows template or test doubles not built";
        record = ws->dir() / "record.txt";
        launcher = ws->launcherName("app");
        writeFile(ws->dir() / "app.jar", "not really a jar");
    }

    std::vector<std::string> recordLines(const std::string& pattern) const {
        std::vector<std::string> found;
        std::string text = readFile(record);
        std::regex line(pattern + "\n");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) found.push_back((*it)[1]);
        return found;
    }

    std::unique_ptr<Workspace> ws;
    std::filesystem::path record;
    std::string launcher;
};

TEST_F(RestartOnWindows, TheLauncherStartsItselfAgainWithItsArgumentsAndDirectory) {
    std::filesystem::path runtime = ws->makeFakeRuntime("jre", "bin/client");
    ProcessResult packed = ws->pack("app.type = 2\njvm.search = B" + windowsPath(runtime) + "\n", launcher,
                                    {"--file", (ws->dir() / "app.jar").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    std::filesystem::create_directories(ws->dir() / "work");
    ProcessResult r;
    {
        InDirectory here(ws->dir() / "work");
        r = ws->run(launcher, {"one", "\"two words\""},
                    {{"ZELTO_FAKEJVM_LOG", windowsPath(record)}, {"ZELTO_FAKEJVM", "restart"}, {"ZELTO_LOG", "yes"}});
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The new process is not the test's child: its end shows in the record and in its temp directory going.
    ASSERT_TRUE(pollUntil(
        [&] {
            return recordLines("(DestroyJavaVM returned)").size() == 2 &&
                   launcherTempDirectoriesBelow(ws->tmpDir()).empty();
        },
        120))
        << readFile(record);
    EXPECT_EQ(recordLines("main restarted (\\w+)"), (std::vector<std::string>{"false", "true"})) << readFile(record);
    EXPECT_EQ(recordLines("(main restart requested)").size(), 1u) << readFile(record);
    std::vector<std::string> directories = recordLines("main directory (.*)");
    ASSERT_EQ(directories.size(), 2u) << readFile(record);
    EXPECT_EQ(directories[0], directories[1]);
    EXPECT_EQ(directories[0], windowsPath(ws->dir() / "work"));
    std::vector<std::string> args = recordLines("main arg \\d+: (.*)");
    ASSERT_EQ(args.size() % 2, 0u) << readFile(record);
    std::vector<std::string> first(args.begin(), args.begin() + args.size() / 2),
        second(args.begin() + args.size() / 2, args.end());
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::vector<std::string>(first.end() - 2, first.end()), (std::vector<std::string>{"one", "two words"}));
    EXPECT_EQ(recordLines("option \\d+: (-Dzelto.restarted=true)").size(), 1u) << readFile(record);
}

}  // namespace
}  // namespace e2e
