/*
 * Builds and runs product launchers for end-to-end tests, directly on Linux or through Wine for
 * Windows. A Workspace owns a scratch directory with tmp, run, config and kept areas. Its pack
 * variants write a config file and call the builder on the template. command() then turns a
 * launcher and its arguments into an argv and environment (the launcher itself on Linux,
 * wine-run.sh with a Windows command line otherwise), and run() executes that. Free helpers scan
 * /proc for processes, convert paths between the host and Wine, and encode or decode little-endian
 * fields of the launcher block.
 */
#include "Harness.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// A variable that is set but empty counts as unset, so the fallback is returned for it too.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string winePrefix() { return envOr("ZELTO_WINEPREFIX", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/wineprefix"); }

// A variable of a running process's environment; empty when it has none.
std::string environmentOf(const std::filesystem::path& process, const std::string& name) {
    // The environ file holds NUL-separated NAME=value entries; each pass of the loop takes one
    // entry, from start up to the next NUL.
    std::string block = readFile(process / "environ");
    for (size_t start = 0, end; start < block.size(); start = end + 1) {
        end = block.find('\0', start);
        // The last entry may lack a trailing NUL, so it runs to the end of the block.
        if (end == std::string::npos) end = block.size();
        // Matching name plus "=" keeps a longer name such as WINEPREFIX2 from matching WINEPREFIX;
        // for "A=1\0WINEPREFIX=/p\0" the second entry starts at 4 and "/p" is returned.
        if (block.compare(start, name.size() + 1, name + "=") == 0)
            return block.substr(start + name.size() + 1, end - start - name.size() - 1);
    }
    return {};
}

bool headlessWineDesktopRunning() {
    std::error_code error;
    for (int pid : processesNaming("explorer.exe")) {
        std::filesystem::path process = "/proc/" + std::to_string(pid);
        // Only explorer.exe processes started with /desktop count as a Wine desktop.
        if (readFile(process / "cmdline").find("/desktop") == std::string::npos) continue;
        std::string prefix = environmentOf(process, "WINEPREFIX");
        // The error_code overload makes a path that no longer exists compare unequal instead of
        // throwing; the desktop must belong to this prefix and have no DISPLAY.
        if (!prefix.empty() && std::filesystem::equivalent(prefix, winePrefix(), error) &&
            environmentOf(process, "DISPLAY").empty())
            return true;
    }
    return false;
}

}  // namespace

// ready is checked before the deadline, so a true result arriving just after the guard is still
// accepted; the total wait can exceed the guard by one step plus ready's own run time.
bool pollUntil(const std::function<bool()>& ready, int guardSeconds, std::chrono::milliseconds step) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

std::vector<int> processesNaming(const std::string& text) {
    std::vector<int> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename();
        // Only all-digit entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process that ends between listing and reading gives an empty cmdline and is skipped.
        if (readFile(entry.path() / "cmdline").find(text) != std::string::npos) pids.push_back(std::stoi(name));
    }
    return pids;
}

bool waitUntilNoHeadlessWineDesktop(int guardSeconds) {
    // Counts 100 ms steps, so a guard of 60 seconds allows 600 checks before giving up.
    for (int tenths = 0; headlessWineDesktopRunning(); ++tenths) {
        if (tenths >= 10 * guardSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string platformName(Platform platform) { return platform == Platform::Linux ? "Linux" : "Windows"; }

// scratch_ is declared before dir_, so it is built first and dir_ can take its path; swapping the
// members would read an unbuilt object.
Workspace::Workspace(Platform platform) : platform_(platform), scratch_("zelto-e2e"), dir_(scratch_.path()) {
    std::filesystem::create_directory(dir_ / "tmp");
    std::filesystem::create_directory(dir_ / "run");
    // Made as the launcher would make it, so that it is no new file of a start's.
    if (platform_ == Platform::Linux) {
        // On Linux the private directory is made up front with mode 0700, so a later start finds
        // it already there.
        std::filesystem::create_directory(launcherTempDir());
        std::filesystem::permissions(launcherTempDir(), std::filesystem::perms::owner_all);
    }
}

std::filesystem::path Workspace::launcherTempDir() const {
    if (platform_ == Platform::Windows) return tmpDir();
    // For an effective uid of 1000 this is tmp/zelto-1000.
    return tmpDir() / ("zelto-" + std::to_string(geteuid()));
}

std::string Workspace::templatePath() const {
    std::string path = platform_ == Platform::Linux ? envOr("ZELTO_LINUX_TEMPLATE", ZELTO_LINUX_TEMPLATE_DEFAULT)
                                                    : envOr("ZELTO_WINDOWS_TEMPLATE", ZELTO_WINDOWS_TEMPLATE_DEFAULT);
    // An empty result tells callers that this platform's template was not built.
    return std::filesystem::exists(path) ? path : std::string();
}

std::string Workspace::launcherName(const std::string& stem) const {
    return (dir_ / (platform_ == Platform::Windows ? stem + ".exe" : stem)).string();
}

// The tests pack exactly what their configuration says: every key the builder would fill in is given empty first,
// so a test's own line still wins (the builder's defaults have tests of their own).
const std::string kNoBuilderDefaults =
    "app.type =\njvm.search =\nmessage.caption =\nflavour =\nmessage.1005 =\nmessage.1006 =\nmessage.1007 =\n"
    "message.1008 =\nmessage.1009 =\nmessage.1010 =\nmessage.1011 =\nmessage.1015 =\nmessage.1016 =\n"
    "message.1019 =\nmessage.1021 =\n";

ProcessResult Workspace::pack(const std::string& config, const std::string& out, std::vector<std::string> extra) const {
    // --no-runtime goes first, so the caller's extra arguments follow it.
    extra.insert(extra.begin(), "--no-runtime");
    return packExactly(kNoBuilderDefaults + config, out, std::move(extra));
}

ProcessResult Workspace::packWithRuntime(const std::string& config, const std::string& out,
                                         std::vector<std::string> extra) const {
    return packExactly(kNoBuilderDefaults + config, out, std::move(extra));
}

ProcessResult Workspace::packWithDefaults(const std::string& config, const std::string& out,
                                          std::vector<std::string> extra) const {
    extra.insert(extra.begin(), "--no-runtime");
    return packExactly(config, out, std::move(extra));
}

ProcessResult Workspace::packExactly(const std::string& config, const std::string& out,
                                     const std::vector<std::string>& extra) const {
    // The same launcher.cfg is overwritten by every pack of this workspace.
    std::filesystem::path configPath = dir_ / "launcher.cfg";
    writeFile(configPath, config);
    std::vector<std::string> argv = {envOr("ZELTO_PACK", ZELTO_PACK_DEFAULT),
                                     "--template",
                                     templatePath(),
                                     "--config",
                                     configPath.string(),
                                     "--out",
                                     out};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return runProcess(argv, {});
}

std::string Workspace::stamp(const std::string& name, const std::string& block) const {
    std::string path = launcherName(name);
    // The template bytes followed by the hand-made block; owner_all makes the result executable
    // for the test user.
    writeFile(path, readFile(templatePath()) + block);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string Workspace::runtimeConfig() const {
    if (platform_ == Platform::Linux)
        return "jvm.search = B/usr/lib/jvm/java-17-openjdk-amd64\nclasspath = A1" + std::string(ZELTO_TEST_APP_JAR) +
               "\n";
    // On Windows each call rebuilds the fake runtime, with its VM library in bin/client.
    return "jvm.search = B" + windowsPath(makeFakeRuntime("runtime", "bin/client")) + "\n";
}

std::filesystem::path Workspace::makeFakeRuntime(const std::string& name, const std::string& libraryDirectory) const {
    std::string fakeJava = envOr("ZELTO_FAKE_JAVA_EXE", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/bin/fake_java.exe");
    std::string fakeJvm = envOr("ZELTO_FAKE_JVM_DLL", std::string(ZELTO_WINDOWS_BUILD_DIR) + "/fakejvm/jvm.dll");
    std::filesystem::path home = dir_ / name;
    std::filesystem::create_directories(home / "bin");
    // overwrite_existing lets a second call with the same name refresh the home instead of
    // failing.
    for (const char* exe : {"java.exe", "javaw.exe"})
        std::filesystem::copy_file(fakeJava, home / "bin" / exe, std::filesystem::copy_options::overwrite_existing);
    // The test doubles answer -version from this file.
    writeFile(home / "bin" / "fake-java.txt", "line=java version \"1.8.0_202\"\n");
    if (!libraryDirectory.empty()) {
        std::filesystem::create_directories(home / libraryDirectory);
        std::filesystem::copy_file(fakeJvm, home / libraryDirectory / "jvm.dll",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return home;
}

ProcessResult Workspace::run(const std::string& launcher, const std::vector<std::string>& args,
                             std::map<std::string, std::string> environment) const {
    LaunchCommand launch = command(launcher, args, std::move(environment));
    return runProcess(launch.argv, launch.environment);
}

LaunchCommand Workspace::command(const std::string& launcher, const std::vector<std::string>& args,
                                 std::map<std::string, std::string> environment) const {
    // The logging and display variables are given empty unless the caller set them, so the host's
    // own settings do not reach the launcher.
    for (const char* name : {"ZELTO_LOG", "TARVELKIN_LOG", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!environment.count(name)) environment[name] = "";
    if (platform_ == Platform::Linux) {
        if (!environment.count("TMPDIR")) environment["TMPDIR"] = tmpDir().string();
        // A sanitized launcher hosts the JVM, which handles SIGSEGV itself and whose
        // thread stacks the leak checker cannot walk at exit.
        if (!environment.count("ASAN_OPTIONS"))
            environment["ASAN_OPTIONS"] = "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1";
        // The registry store (version cache, instance records) of this test alone.
        if (!environment.count("XDG_CONFIG_HOME")) environment["XDG_CONFIG_HOME"] = (dir_ / "config").string();
        // The lock files of the named semaphores, likewise.
        if (!environment.count("XDG_RUNTIME_DIR")) environment["XDG_RUNTIME_DIR"] = (dir_ / "run").string();
        // Points the Java side's test doubles at keptTempDir() for the copy they make at exit.
        if (!environment.count("ZELTO_TEST_KEEP")) environment["ZELTO_TEST_KEEP"] = keptTempDir().string();
        std::vector<std::string> argv = {launcher};
        argv.insert(argv.end(), args.begin(), args.end());
        return {argv, environment};
    }
    // Wine takes its ANSI code page from the locale: a run under another code page
    // (UTF-8, as Windows offers it) overrides what a test chose.
    if (!wineLocale().empty()) {
        // The chosen locale replaces any LC_ALL the caller passed.
        environment["ZELTO_WINE_LOCALE"] = wineLocale();
        environment["LC_ALL"] = wineLocale();
    }
    // Wine takes TMP and TEMP from its registry and rebuilds the command line from
    // argv, so a small Windows program sets both exactly.
    std::vector<std::string> argv = {std::string(ZELTO_SOURCE_DIR) + "/cmake/wine-run.sh",
                                     envOr("ZELTO_WINRUN", ZELTO_WINRUN_DEFAULT)};
    // Set before the loop below so it is passed to the Windows program as a NAME=value argument.
    if (!environment.count("ZELTO_FAKEJVM_KEEP")) environment["ZELTO_FAKEJVM_KEEP"] = windowsPath(keptTempDir());
    // A caller's TMP is used as given, with no path conversion; otherwise tmpDir() in Windows
    // form.
    std::string tmp = environment.count("TMP") ? environment["TMP"] : windowsPath(tmpDir());
    argv.push_back("TMP=" + tmp);
    argv.push_back("TEMP=" + tmp);
    // DISPLAY and WAYLAND_DISPLAY are not passed as arguments; they stay in the returned
    // environment map.
    for (const auto& [name, value] : environment)
        if (name != "TMP" && name != "TEMP" && name != "DISPLAY" && name != "WAYLAND_DISPLAY")
            argv.push_back(name + "=" + value);
    // Only the program path is quoted; args {"a b"} give "\"Z:\\...\\app.exe\" a b", so the
    // callers supply any quoting.
    std::string commandLine = "\"" + windowsPath(launcher) + "\"";
    for (const std::string& arg : args) commandLine += " " + arg;
    // Marks the end of the environment assignments; the single command-line string follows.
    argv.push_back("--");
    argv.push_back(commandLine);
    return {argv, environment};
}

std::filesystem::path Workspace::hostPath(const std::string& shownPath) const {
    if (platform_ == Platform::Linux) return shownPath;
    std::string path = shownPath;
    for (char& c : path)
        if (c == '\\') c = '/';
    char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    std::string rest = path.substr(2);
    // Every drive other than Z is mapped into the prefix's drive_c.
    return drive == 'z' ? std::filesystem::path(rest) : std::filesystem::path(winePrefix() + "/drive_c" + rest);
}

std::string wineLocale() { return envOr("ZELTO_WINE_LOCALE", ""); }

// Any chosen locale is taken to mean a UTF-8 ANSI code page.
bool wineAnsiIsUtf8() { return !wineLocale().empty(); }

std::string windowsPath(const std::filesystem::path& path) {
    // "/tmp/a" becomes "Z:\\tmp\\a".
    std::string text = "Z:" + path.string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

std::string readFile(const std::filesystem::path& path) {
    // A missing or unreadable file yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Truncates, so an existing file is replaced, not appended to.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string int32(int32_t value) {
    std::string bytes(4, '\0');
    // Low byte first, cast to unsigned so the shift is defined for negatives: 0x01020304 gives 04
    // 03 02 01, and -1 gives FF FF FF FF.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

std::string narrowEntry(int32_t key, const std::string& text) {
    // The length is the byte count of text, not a character count: key 5 with "ab" gives 05 00 00
    // 00 02 00 00 00 a b.
    return int32(key) + int32(static_cast<int32_t>(text.size())) + text;
}

namespace {

uint64_t littleEndian(const std::string& bytes, size_t at, int width) {
    uint64_t value = 0;
    // Builds the value from the highest byte down; bytes 34 12 at width 2 give 0x1234. at() throws
    // when the file is too short.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

}  // namespace

uint64_t blockStart(const std::string& launcher, const std::string& templatePath) {
    std::string bytes = readFile(launcher);
    // A file without the MZ header keeps the template's size as the block start.
    if (bytes.compare(0, 2, "MZ") != 0) return std::filesystem::file_size(templatePath);
    // The PE header's offset sits at byte 60 of the DOS header.
    size_t headers = littleEndian(bytes, 60, 4);
    // After the 4-byte PE signature, the COFF header holds the section count at +6 and the
    // optional header's size at +20.
    size_t sections = littleEndian(bytes, headers + 6, 2), optional = littleEndian(bytes, headers + 20, 2);
    // The section table follows the 24 bytes of signature and COFF header plus the optional
    // header, in 40-byte entries; this is the last entry.
    size_t last = headers + 24 + optional + 40 * (sections - 1);
    // The last section's raw data pointer (+20) plus its raw size (+16) is where the image ends:
    // 0x5000 plus 0x1200 gives 0x6200.
    return littleEndian(bytes, last + 16, 4) + littleEndian(bytes, last + 20, 4);
}

std::string blockMagic() { return std::string("\xD5\x13\xE4\xE8", 4); }

std::vector<std::string> launcherTempDirectoriesBelow(const std::filesystem::path& root) {
    // regex_match must cover the whole file name, not just part of it.
    static const std::regex name("zto[0-9A-Za-z]+\\.tmp_dir[0-9]+");
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error) && std::regex_match(it->path().filename().string(), name))
            found.push_back(it->path().string());
    return found;
}

}  // namespace e2e
