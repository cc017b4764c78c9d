// Files planted where a Windows launcher is started (a downloads folder, the
// current directory) under Wine: libraries that record being loaded, and a fake
// java.exe. None of them is used, and the start still works with the runtime's own.
// And class path texts with empty entries, which Java reads as the current directory.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

#include "BadInput.h"
#include "Harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

const std::string kBuild = ZELTO_WINDOWS_BUILD_DIR;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SecurityOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ws = std::make_unique<Workspace>(Platform::Windows);
        recording = envOr("ZELTO_RECORDING_DLL", kBuild + "/planted/zeltodep.dll");
        shim = envOr("ZELTO_JVM_SHIM_DLL", kBuild + "/planted/shim/jvm.dll");
        fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", kBuild + "/fakejvm/jvm.dll");
        fakeJava = envOr("ZELTO_FAKE_JAVA_EXE", kBuild + "/bin/fake_java.exe");
        for (const std::string& file : {recording, shim, fakeJvm, fakeJava})
            if (ws->templatePath().empty() || !fs::exists(file)) GTEST_SKIP() << "Windows build not there";
        launcher = ws->launcherName("app");
        startDirectory = ws->dir() / "start";
        fs::create_directory(startDirectory);
    }

    void pack(const std::string& config) {
        ProcessResult packed =
            ws->pack("app.type = 2\nmessage.1005 = VM failed\nmessage.1016 = No Java {0}\n" + config, launcher);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }
    // A start from the directory "start", with the test VM library's record.
    ProcessResult start(std::map<std::string, std::string> env = {}) {
        env["ZELTO_FAKEJVM_LOG"] = windowsPath(ws->dir() / "record.txt");
        LaunchCommand launch = ws->command(launcher, {}, env);
        launch.argv.insert(launch.argv.begin() + 2, "--cd=" + windowsPath(startDirectory));
        launch.environment.erase("PATH");  // the launcher's PATH is winrun's to set, not Wine's
        return runProcess(launch.argv, launch.environment);
    }
    bool vmCreated() const { return readFile(ws->dir() / "record.txt").find("create version=") != std::string::npos; }

    std::unique_ptr<Workspace> ws;
    std::string recording, shim, fakeJvm, fakeJava, launcher;
    fs::path startDirectory;
};

// comctl32.dll comes from the system directory, and the VM library's own
// dependency from the VM library's directory: copies planted beside the
// launcher and in the current directory are never loaded.
TEST_F(SecurityOnWindows, PlantedLibrariesAreNeverLoaded) {
    fs::path runtime = ws->makeFakeRuntime("jre", "");
    fs::path client = runtime / "bin" / "client";
    fs::create_directories(client);
    fs::copy_file(shim, client / "jvm.dll");
    fs::copy_file(fakeJvm, client / "jvm-real.dll");
    fs::copy_file(recording, client / "zeltodep.dll");
    for (const fs::path& place : {ws->dir(), startDirectory})
        for (const char* name : {"comctl32.dll", "zeltodep.dll"})
            fs::copy_file(recording, place / name, fs::copy_options::skip_existing);
    pack("jvm.search = B" + windowsPath(runtime) + "\n");
    fs::path loaded = ws->dir() / "loaded.txt";
    ProcessResult r = start({{"ZELTO_PLANTED_RECORD", windowsPath(loaded)}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(vmCreated());
    std::vector<std::string> libraries = linesOf(readFile(loaded));
    ASSERT_EQ(libraries.size(), 1u) << readFile(loaded);
    std::string expected = windowsPath(client / "zeltodep.dll");
    EXPECT_EQ(ws->hostPath(libraries[0]), ws->hostPath(expected)) << libraries[0];
    // Wine prefers its own comctl32 even to an imported name beside the launcher; on
    // Windows such an import loads before main. The launcher imports none.
    ProcessResult imports = runProcess({"/usr/bin/x86_64-w64-mingw32-objdump", "-p", ws->templatePath()}, {});
    ASSERT_EQ(imports.exitCode, 0) << imports.err;
    std::string table = imports.out;
    for (char& c : table) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(table.find("dll name: kernel32.dll"), std::string::npos);
    EXPECT_EQ(table.find("dll name: comctl32.dll"), std::string::npos);
}

// With the PATH search, a java.exe in the current directory is never run: the
// runtime on PATH is found and loaded.
TEST_F(SecurityOnWindows, JavaExeInTheCurrentDirectoryIsNeverRun) {
    fs::path runtime = ws->makeFakeRuntime("jre", "bin/client");
    fs::copy_file(fakeJava, startDirectory / "java.exe");
    writeFile(startDirectory / "fake-java.txt", "line=java version \"1.8.0_202\"\n");
    pack("jvm.search = S\n");
    ProcessResult r = start({{"PATH", windowsPath(runtime / "bin")}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(vmCreated());
    EXPECT_FALSE(fs::exists(startDirectory / "fake-java.runs")) << "the planted java.exe ran";
    EXPECT_TRUE(fs::exists(runtime / "bin" / "fake-java.runs")) << "the runtime on PATH was not checked";
}

// Leading, trailing and doubled separators, from a variable and from a class
// path directive, leave no empty entry; every configured entry keeps its place.
// (On Linux the real JDK shows what an empty entry would do: SecurityOnLinux.)
TEST(ClassPathSecurityOnWindows, HasNoEmptyEntry) {
    Scene scene(Platform::Windows);
    if (!scene.ready()) GTEST_SKIP() << "not built";
    ASSERT_TRUE(scene.pack("classpath = A0C:\\none\\a.jar;E0ZT_CP\n"));
    writeFile(vmOptionsFileOf(scene.launcher), "-classpath/a ;C:\\none\\z.jar;;\r\n");
    ProcessResult r = scene.start({}, {{"ZT_CP", ";C:\\none\\b.jar;;C:\\none\\c.jar;"}});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(scene.record.property("java.class.path"),
              "C:\\none\\a.jar;C:\\none\\b.jar;C:\\none\\c.jar;C:\\none\\z.jar");
}

// A process communication file named in _JAVA_OPTIONS, which the VM reads after the launcher's own options: the
// launcher states its own again once the VM exists, so the Java side watches the launcher's file and never takes
// (and deletes) the named one. A later start's hand-over still arrives.
TEST_F(SecurityOnWindows, HandOverFileNamedInTheEnvironmentIsNeverTaken) {
    pack(ws->runtimeConfig() + "single.instance = 1\n");
    fs::path victim = ws->dir() / "victim.txt";
    fs::path stop = ws->dir() / "stop";
    fs::path record = ws->dir() / "record.txt";
    writeFile(victim, "the user's work");
    std::map<std::string, std::string> env = {{"ZELTO_FAKEJVM_LOG", windowsPath(record)},
                                              {"ZELTO_FAKEJVM", "hold-until=" + windowsPath(stop) + ",take-handovers"},
                                              {"_JAVA_OPTIONS", "-Dzelto.processCommFile=" + windowsPath(victim)}};
    LaunchCommand launch = ws->command(launcher, {}, env);
    BackgroundProcess first(launch.argv, launch.environment);
    ASSERT_TRUE(pollUntil([&] {
        return readFile(record).find("CallStaticVoidMethod com/zelto/runtime/WinLauncher.main") != std::string::npos ||
               first.finished();
    }));
    env["ZELTO_FAKEJVM_LOG"] = windowsPath(ws->dir() / "second.txt");
    LaunchCommand secondLaunch = ws->command(launcher, {"later"}, env);
    BackgroundProcess second(secondLaunch.argv, secondLaunch.environment);
    ASSERT_TRUE(
        pollUntil([&] { return readFile(record).find("handover ") != std::string::npos || second.finished(); }));
    ProcessResult handedOver = second.wait(60);
    writeFile(stop, "");
    ProcessResult ended = first.wait(60);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(handedOver.exitCode, 0) << handedOver.err;
    EXPECT_EQ(readFile(victim), "the user's work");
    std::string text = readFile(record);
    EXPECT_EQ(text.find("handover the user's work"), std::string::npos) << text;
    EXPECT_NE(text.find("handover later"), std::string::npos) << text;
    // The VM had taken the named file (the environment's options come after the launcher's); the launcher's own
    // file replaced it.
    EXPECT_TRUE(std::regex_search(text, std::regex("CallStaticObjectMethod java/lang/System\\.setProperty "
                                                   "zelto\\.processCommFile=[^\n]*zto_p\\d+\\.tmp -> ")))
        << text;
    EXPECT_NE(text.find(".tmp -> " + windowsPath(victim) + "\n"), std::string::npos) << text;
    // The launcher's values are set before main is looked up, from the VM's own class.
    EXPECT_LT(text.find("GetStaticMethodID java/lang/System setProperty"),
              text.find("FindClass com/zelto/runtime/WinLauncher"))
        << text;
}

}  // namespace
}  // namespace e2e
