// The Windows launcher under Wine, with a test VM library that records every
// call: what reaches the VM and main, and every way a launch ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "Harness.h"
#include "LaunchCases.h"

namespace e2e {
namespace {

const char kMessages[] =
    "message.1005 = VM failed\n"
    "message.1009 = Preparation failed {0}\n"
    "message.1010 = No main class\n"
    "message.1011 = No main method\n"
    "message.1016 = No Java {0}\n"
    "message.1019 = Check the variable\n"
    "message.1021 = Runtime unusable\n";

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class LaunchOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        fakeJava = envOr("ZELTO_FAKE_JAVA_EXE", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/bin/fake_java.exe");
        fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/fakejvm/jvm.dll");
        if (ws->templatePath().empty() || !std::filesystem::exists(fakeJava) || !std::filesystem::exists(fakeJvm))
            GTEST_SKIP() << "Windows template or test doubles not built";
        record = ws->dir() / "record.txt";
        launcher = ws->launcherName("app");
        writeFile(ws->dir() / "app.jar", "not really a jar");
    }

    std::filesystem::path makeRuntime(const std::string& name, const std::string& libraryDirectory) {
        return ws->makeFakeRuntime(name, libraryDirectory);
    }

    void pack(const std::string& config) {
        ProcessResult packed = ws->pack(std::string("app.type = 2\n") + kMessages + config, launcher,
                                        {"--file", (ws->dir() / "app.jar").string()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }
    void packWithRuntime(const std::string& config = "") {
        pack("jvm.search = B" + windowsPath(makeRuntime("jre", "bin/client")) + "\n" + config);
    }

    ProcessResult start(const std::string& args, const std::string& behaviour = "",
                        std::map<std::string, std::string> env = {}) {
        env["ZELTO_FAKEJVM_LOG"] = windowsPath(record);
        if (!behaviour.empty()) env["ZELTO_FAKEJVM"] = behaviour;
        env["ZELTO_LOG"] = "yes";
        return ws->run(launcher, args.empty() ? std::vector<std::string>{} : std::vector<std::string>{args}, env);
    }

    std::vector<std::string> recordLines(const std::string& pattern) const {
        std::vector<std::string> found;
        std::string text = readFile(record);
        std::regex line(pattern + "\n");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) found.push_back((*it)[1]);
        return found;
    }
    std::vector<std::string> mainArgs() const { return recordLines("main arg \\d+: (.*)"); }
    std::vector<std::string> options() const { return recordLines("option \\d+: (.*)"); }
    std::string log() const {
        for (const auto& entry : std::filesystem::directory_iterator(ws->tmpDir()))
            if (entry.path().filename().string().rfind("tvk_nlog_", 0) == 0) return readFile(entry.path());
        return {};
    }
    ProcessResult wineRun(std::vector<std::string> args) const {
        args.insert(args.begin(), std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh");
        return runProcess(args, {});
    }
    static std::string withoutLogNote(const std::string& text) {
        return std::regex_replace(text, std::regex("\r\n\r\nLog: [^\r\n]*"), "");
    }

    std::unique_ptr<Workspace> ws;
    std::string fakeJava, fakeJvm;
    std::filesystem::path record;
    std::string launcher;
};

TEST_F(LaunchOnWindows, MainGetsTheLeadingArgumentsTheNameAndTheUserArguments) {
    packWithRuntime("main.class = com.example.App\napp.arguments = x \"y z\"\n");
    ProcessResult r = start("one \"t w o\"");
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    EXPECT_EQ(mainArgs(), (std::vector<std::string>{"false", "com.example.App", "", "", "false", windowsPath(launcher),
                                                    "x", "y z", "one", "t w o"}));
    std::string text = readFile(record);
    EXPECT_NE(text.find("FindClass com/zelto/runtime/WinLauncher\n"), std::string::npos);
    EXPECT_NE(text.find("GetStaticMethodID com/zelto/runtime/WinLauncher main ([Ljava/lang/String;)V\n"),
              std::string::npos);
    EXPECT_NE(text.find("ExceptionOccurred -> 0\nDestroyJavaVM\n"), std::string::npos) << text;
}

TEST_F(LaunchOnWindows, OptionsArePropertiesThenConfiguredThenClassPath) {
    packWithRuntime(
        "vm.options = -Xmx64m \"-Dtest.spaced=a b\"\nvm.jswitches = 1\nsingle.instance = 1\n"
        "vm.heap.percent = 100\nvm.heap.ceiling = 300\n");
    ProcessResult r = start("-J-Dtest.fromJ=1 one", "", {{"MANPATH", ""}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> got = options();
    ASSERT_EQ(got.size(), 14u) << readFile(record);
    std::string semaphoreName = windowsPath(launcher);  // single-instance mode: lower case, no number
    for (char& c : semaphoreName) c = c == '\\' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(got[0], "-Dzelto.semaphoreName=" + semaphoreName);
    EXPECT_EQ(got[1], "-Dzelto.moduleName=" + windowsPath(launcher));
    EXPECT_TRUE(std::regex_match(got[2], std::regex("-Dzelto\\.processCommFile=.*zto_p\\d+\\.tmp"))) << got[2];
    EXPECT_TRUE(std::regex_match(got[3], std::regex("-Dzelto\\.tempDir=.*\\\\zto.*\\.tmp_dir\\d+"))) << got[3];
    EXPECT_EQ(got[4], "-Dzelto.unextractedPosition=" + std::to_string(std::filesystem::file_size(launcher)));
    // The user's own options file lies in %APPDATA%, in a folder named for the application.
    EXPECT_TRUE(std::regex_match(got[5], std::regex("-Dzelto\\.userVmOptions=.+\\\\[^\\\\]+\\\\app\\.vmoptions")))
        << got[5];
    EXPECT_TRUE(std::regex_match(got[6], std::regex("-Dzelto\\.consoleCodepage=cp\\d+"))) << got[6];
    // The share of the machine's memory comes before every configured option, so the configured -Xmx wins.
    EXPECT_EQ(got[7],
              "-Dzelto.restartFile=" + got[3].substr(std::string("-Dzelto.tempDir=").size()) + "\\zelto.restart");
    EXPECT_EQ(got[8], "-Xmx300m");
    EXPECT_EQ(got[9], "-Xmx64m");
    EXPECT_EQ(got[10], "-Dtest.spaced=a b");
    EXPECT_EQ(got[11], "-Dtest.fromJ=1");
    EXPECT_TRUE(std::regex_match(got[12], std::regex("-Djava\\.class\\.path=.*\\\\app\\.jar"))) << got[12];
    // Last, so that nothing given by hand comes after it: the VM's exit hook, through which System.exit ends the
    // process on the launcher's own exit path.
    EXPECT_EQ(got[13], "exit");
    EXPECT_EQ(mainArgs().back(), "one");  // the -J switch is withheld from main
    EXPECT_NE(readFile(record).find("create version=0x00010002 ignoreUnrecognized=1 nOptions=14\n"), std::string::npos);
}

TEST_F(LaunchOnWindows, ManpathLeavesOutTheCodePage) {
    packWithRuntime("flavour = i\n");
    ASSERT_EQ(start("", "", {{"MANPATH", "x"}}).exitCode, 0);
    std::vector<std::string> got = options();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].rfind("-Dzelto.semaphoreName=", 0), 0u) << got[0];
    EXPECT_EQ(got[1], "-Dzelto.isTarvelkin=true");
    for (const std::string& option : got) EXPECT_EQ(option.find("consoleCodepage"), std::string::npos);
    // The suite flavour tells the Java side where its first-run marker is, after the launcher's own properties.
    std::string launcherDir = windowsPath(launcher).substr(0, windowsPath(launcher).rfind('\\'));
    auto marker = std::find(got.begin(), got.end(), "-Dzelto.firstRunMarker=" + launcherDir + "\\.tarvelkin\\firstrun");
    ASSERT_NE(marker, got.end()) << readFile(record);
    auto ownLast = std::find_if(got.begin(), got.end(), [](const std::string& option) {
        return option.rfind("-Dzelto.unextractedPosition=", 0) == 0;
    });
    EXPECT_LT(ownLast, marker);
}

struct Ending {
    const char* name;
    std::string config;
    std::string behaviour;
    int exitCode;
    std::string stderrText;  // without log notes; "" for none
    bool mainCalled;
};

class LaunchEndings : public LaunchOnWindows, public ::testing::WithParamInterface<Ending> {};

TEST_P(LaunchEndings, ReportAndExit) {
    std::filesystem::create_directories(ws->dir() / "inst" / ".tarvelkin");
    writeFile(ws->dir() / "inst" / ".tarvelkin" / "firstrun", "");
    packWithRuntime(std::regex_replace(GetParam().config, std::regex("@"), windowsPath(ws->dir() / "inst")));
    ProcessResult r = start("", GetParam().behaviour);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    std::string err = withoutLogNote(r.err);
    if (GetParam().stderrText.empty())
        EXPECT_EQ(err, "");
    else
        EXPECT_NE(err.find(GetParam().stderrText), std::string::npos) << err;
    EXPECT_EQ(readFile(record).find("CallStaticVoidMethod com/zelto/runtime/WinLauncher.main") != std::string::npos,
              GetParam().mainCalled);
    // The launcher removes it at every ending, once the VM is over; at System.exit through the VM's exit hook, since
    // the VM's own exit() (the test VM's ExitProcess, as a jvm.dll of another C runtime) runs none of its handlers.
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{}) << log();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LaunchEndings,
    ::testing::Values(Ending{"CreationFails", "", "fail-create", 1, "VM failed\r\n", false},
                      Ending{"MainThrows", "", "main-throws", 1, "java.lang.RuntimeException: fake\r\nVM failed\r\n",
                             true},
                      Ending{"NoMainClass", "", "no-main-class", 1, "No main class\r\n", false},
                      Ending{"SystemExit", "", "exit=5", 5, "", true},
                      Ending{"NoMainMethod", "", "no-main-method", 1, "No main method\r\n", false},
                      Ending{"FirstRunStops", "flavour = i\ninstall.dir = @\n", "firstrun-false", 0, "", false},
                      Ending{"FirstRunThrows", "flavour = i\ninstall.dir = @\n", "firstrun-throws", 0,
                             "java.lang.RuntimeException: fake\r\n", false},
                      Ending{"FirstRunGoesOn", "flavour = i\ninstall.dir = @\n", "", 0, "", true},
                      Ending{"NoFirstRunClass", "flavour = i\ninstall.dir = @\n", "no-firstrun-class", 1,
                             "Preparation failed 14", false},
                      Ending{"NoFirstRunMethod", "flavour = i\ninstall.dir = @\n", "no-firstrun-method", 1,
                             "Preparation failed 15", false},
                      Ending{"StandaloneIgnoresTheMarker", "install.dir = @\n", "no-firstrun-class", 0, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

class UnusableLibrary : public LaunchOnWindows, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(UnusableLibrary, ShowsTheMessagesOfItsSourceAndExits83) {
    std::string home = windowsPath(makeRuntime("novm", ""));
    // Located entries are named by the lower-case path with '/' for '\\'.
    std::string located = "HKCU\\SOFTWARE\\quillmarsh\\zelto\\locatedjvms\\" +
                          std::regex_replace(home + "\\bin\\java.exe", std::regex("\\\\"), "/");
    for (char& c : located) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (GetParam().located) {
        ASSERT_EQ(wineRun({"reg", "add", located, "/f"}).exitCode, 0);
    }
    pack("jvm.search = " + searchEntry(GetParam(), home, "Z:\\no\\such\\jre") + "\n");
    // "Path": Windows names are case-blind, and the Unix PATH of Wine itself stays.
    ProcessResult r = start("", "", {{"ZT_JAVA", home}, {"Path", home + "\\bin"}});
    if (GetParam().located) wineRun({"reg", "delete", located, "/f"});
    EXPECT_EQ(r.exitCode, 83);
    EXPECT_EQ(withoutLogNote(r.err), messageLines(GetParam(), "\r\n")) << log();
    EXPECT_EQ(launcherTempDirectoriesBelow(ws->tmpDir()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, UnusableLibrary, ::testing::ValuesIn(unusableRuntimeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchOnWindows, ConfiguredTypeIsTriedFirstAndAJdkFallsBackToItsJre) {
    std::filesystem::path home = makeRuntime("jdk", "jre/bin/server");
    pack("jvm.search = B" + windowsPath(home) + "\njvm.type = server\n");
    ProcessResult r = start("");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = this->log();
    std::string bin = windowsPath(home / "bin");  // as the check normalised it: lower case
    for (char& c : bin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(log.find("Trying " + bin + "\\server\\jvm.dll (exists 0)\r\nTrying " + bin + "\\hotspot\\jvm.dll"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Trying " + bin + "\\..\\jre\\bin\\server\\jvm.dll (exists 1)\r\nLoading of JVM-DLL successful"),
              std::string::npos)
        << log;
}

// A product's own runtime made by jlink with --strip-native-commands, laid out
// as on Windows: bin\server\jvm.dll and a release file, but neither java.exe
// nor javaw.exe. A windowed application starts on it all the same.
TEST_F(LaunchOnWindows, AJlinkRuntimeWithoutCommandsStartsAWindowedApplication) {
    std::filesystem::path home = ws->dir() / "runtime";
    std::filesystem::create_directories(home / "bin" / "server");
    std::filesystem::copy_file(fakeJvm, home / "bin" / "server" / "jvm.dll");
    writeFile(home / "release", "JAVA_VERSION=\"17.0.9\"\r\nMODULES=\"java.base java.desktop\"\r\n");
    ProcessResult packed = ws->pack(
        std::string("app.type = 1\n") + kMessages + "jvm.search = B" + windowsPath(home) + "\njava.version.min = 11\n",
        launcher, {"--file", (ws->dir() / "app.jar").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ProcessResult r = start("x");
    ASSERT_EQ(r.exitCode, 0) << r.err << log();
    std::string text = log();
    EXPECT_NE(text.find("got version from release file 17.0.9"), std::string::npos) << text;
    EXPECT_NE(text.find("\\server\\jvm.dll (exists 1)"), std::string::npos) << text;
    EXPECT_EQ(mainArgs().back(), "x");
}

// PATH as the VM library finds it: the native library directories (key 10004,
// resolved against the executable's directory) in front, then the PATH the
// launcher got, then the bin directory the library was loaded from; a bin
// directory that held no VM library has been taken off again.
TEST_F(LaunchOnWindows, PathHoldsTheNativeDirectoriesAndTheLoadedRuntimesBin) {
    std::filesystem::path home = makeRuntime("jdk", "jre/bin/server");
    pack("jvm.search = B" + windowsPath(home) + "\nnative.library.path = %ZELTO_EXEDIR%natives;Z:\\abs\\natives\n");
    // "Path": Windows names are case-blind, and the Unix PATH of Wine itself stays.
    ProcessResult r = start("", "record-path", {{"Path", "C:\\windows\\system32"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> paths = recordLines("(?:^|\n)PATH (.*)");
    ASSERT_EQ(paths.size(), 1u) << readFile(record);
    std::string bin = windowsPath(home / "bin");  // as the check normalised it: lower case
    for (char& c : bin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(paths[0], windowsPath(launcher).substr(0, windowsPath(launcher).rfind('\\')) +
                            "\\natives;Z:\\abs\\natives;C:\\windows\\system32;" + bin + "\\..\\jre\\bin");
}

}  // namespace
}  // namespace e2e
