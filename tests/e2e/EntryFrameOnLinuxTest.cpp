// The frame of the class main is called through, named after the application (its windows are named after the
// bottom frame of the main thread): a stack trace shows it as the launcher's, never as a frame of the application's
// own class, which may not even exist.
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

TEST(EntryFrameOnLinux, StackTraceNamesTheLaunchersEntryFrame) {
    Workspace ws(Platform::Linux);
    if (ws.templatePath().empty()) GTEST_SKIP() << "Linux template not built";
    if (!fs::exists(kJdk + "/bin/java")) GTEST_SKIP() << "no JDK 17 at " << kJdk;
    fs::create_directories(ws.dir() / "classes");
    std::string launcher = ws.launcherName("nope");
    // A class path entry besides the bundled archives, so the builder only warns about the missing class.
    ProcessResult packed = ws.packWithRuntime("main.class = org.acme.Nope\nmessage.1005 = Java failed\njvm.search = B" +
                                                  kJdk + "\nclasspath = D1" + (ws.dir() / "classes").string() + "\n",
                                              launcher);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ProcessResult r = ws.run(launcher, {});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Main class org.acme.Nope was not found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\tat zelto-launcher//org.acme.Nope.main(launcher entry class)\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("org.acme.Nope.main(Unknown Source)"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace e2e
