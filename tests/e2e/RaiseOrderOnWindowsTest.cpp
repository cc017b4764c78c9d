// A second start of a single-instance launcher raises the running instance's windows (under Wine, with the
// recording VM library, whose application shows two windows): they keep their stacking order, and the one the user
// last used ends on top.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The stacking orders the running instance recorded, front first, in the order recorded.
std::vector<std::string> windowOrders(const fs::path& record) {
    std::vector<std::string> orders;
    std::string text = fs::exists(record) ? readFile(record) : std::string();
    std::regex line("windows top first: (.*)\n");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) orders.push_back((*it)[1]);
    return orders;
}

TEST(RaiseOrderOnWindows, SecondStartKeepsTheStackingOfTheRunningInstancesWindows) {
    Workspace ws(Platform::Windows);
    std::string fakeJava = envOr("ZELTO_FAKE_JAVA_EXE", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/bin/fake_java.exe");
    std::string fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/fakejvm/jvm.dll");
    if (ws.templatePath().empty() || !fs::exists(fakeJava) || !fs::exists(fakeJvm))
        GTEST_SKIP() << "Windows template or test doubles not built";
    std::string launcher = ws.launcherName("app");
    writeFile(ws.dir() / "app.jar", "not really a jar");
    ProcessResult packed = ws.pack("app.type = 2\nsingle.instance = 1\nmain.class = com.example.App\njvm.search = B" +
                                       windowsPath(ws.makeFakeRuntime("jre", "bin/client")) + "\n",
                                   launcher, {"--file", (ws.dir() / "app.jar").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    fs::path record = ws.dir() / "record.txt", stop = ws.dir() / "stop";
    LaunchCommand first =
        ws.command(launcher, {},
                   {{"ZELTO_FAKEJVM_LOG", windowsPath(record)},
                    {"ZELTO_FAKEJVM", "open-two-windows,take-handovers,hold-until=" + windowsPath(stop)}});
    BackgroundProcess running(first.argv, first.environment);
    const std::string kept = "FakeWindowUsedLast FakeWindowBehind";
    ASSERT_TRUE(pollUntil([&] { return !windowOrders(record).empty(); })) << readFile(record);
    ASSERT_EQ(windowOrders(record).front(), kept);

    ProcessResult second = ws.run(launcher, {"again"}, {{"ZELTO_LOG", "yes"}});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    ASSERT_TRUE(pollUntil([&] { return windowOrders(record).size() >= 2; })) << readFile(record);
    EXPECT_EQ(windowOrders(record)[1], kept) << readFile(record);
    writeFile(stop, "");
    ProcessResult r = running.wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace e2e
