// Stamps product launchers and runs them as processes on either platform
// (the Windows launcher under Wine).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "ScratchDir.h"

namespace e2e {

enum class Platform { Linux, Windows };

// What runs one launcher: the program with its arguments and the environment overrides.
struct LaunchCommand {
    std::vector<std::string> argv;
    std::map<std::string, std::string> environment;
};

std::string platformName(Platform platform);

// A private scratch directory for one test, removed whole afterwards.
class Workspace {
public:
    explicit Workspace(Platform platform);

    Platform platform() const { return platform_; }
    const std::filesystem::path& dir() const { return dir_; }
    // The template launcher of this platform, empty when it was not built.
    std::string templatePath() const;
    // A launcher file name for this platform ("app" or "app.exe").
    std::string launcherName(const std::string& stem) const;

    // Packs the template with `config` (config file text) and extra builder
    // arguments; the builder's result is returned and the launcher is at `out`.
    // The test classes stand in for the Java side: the runtime library is left out, and every key the builder
    // would fill in is given empty first, so the launcher holds only what `config` says.
    ProcessResult pack(const std::string& config, const std::string& out, std::vector<std::string> extra = {}) const;
    // As pack(), with the Java runtime library included.
    ProcessResult packWithRuntime(const std::string& config, const std::string& out,
                                  std::vector<std::string> extra = {}) const;
    // Like pack(), with the builder's defaults for whatever `config` leaves out.
    ProcessResult packWithDefaults(const std::string& config, const std::string& out,
                                   std::vector<std::string> extra = {}) const;
    // The template followed by `block`, written by hand (for damaged blocks).
    std::string stamp(const std::string& name, const std::string& block) const;

    // Configuration lines that let a launcher find a Java runtime and the launcher
    // class: the real JDK and the test application on Linux, a runtime made of the
    // test doubles (created in the workspace) on Windows.
    std::string runtimeConfig() const;
    // A Windows runtime home of test doubles: bin\java.exe and bin\javaw.exe
    // answering -version, and the test VM library in `libraryDirectory` (none when empty).
    std::filesystem::path makeFakeRuntime(const std::string& name, const std::string& libraryDirectory) const;

    // Runs a launcher with arguments; the temporary directory (TMPDIR, or TMP and
    // TEMP under Wine) is tmpDir(). On Windows the arguments are joined by blanks
    // into the command line exactly as given (quotes are the caller's).
    ProcessResult run(const std::string& launcher, const std::vector<std::string>& args,
                      std::map<std::string, std::string> environment = {}) const;
    // What run() starts, for a launcher that runs beside the test.
    LaunchCommand command(const std::string& launcher, const std::vector<std::string>& args,
                          std::map<std::string, std::string> environment = {}) const;

    // The file behind a path the launcher printed (a Windows path under Wine).
    std::filesystem::path hostPath(const std::string& shownPath) const;
    // The launcher's temporary directory for run().
    std::filesystem::path tmpDir() const { return dir_ / "tmp"; }
    // Where the test doubles of the Java side copy the launcher temp directory as the process ends (the launcher
    // removes it once the VM is over): what a start extracted, for the tests that look at it afterwards.
    std::filesystem::path keptTempDir() const { return dir_ / "kept"; }
    // The kept copy of the launcher temp directory `tempDir` (a host path).
    std::filesystem::path kept(const std::filesystem::path& tempDir) const {
        return keptTempDir() / tempDir.filename();
    }
    // Where the launcher makes its temp directories for run(): on Linux this
    // user's private zelto-<uid> inside tmpDir(), on Windows tmpDir() itself.
    std::filesystem::path launcherTempDir() const;

private:
    ProcessResult packExactly(const std::string& config, const std::string& out,
                              const std::vector<std::string>& extra) const;

    Platform platform_;
    testing_support::ScratchDir scratch_;
    std::filesystem::path dir_;
};

// Where a launcher's block starts: after its own content as its headers describe it (the builder may have grown
// a Windows template by a resource section, so its size is not enough; a Linux template packed without splash
// resources keeps its size).
uint64_t blockStart(const std::string& launcher, const std::string& templatePath);

// Calls `ready` every `step` until it returns true; false when the hang guard ran out first.
bool pollUntil(const std::function<bool()>& ready, int guardSeconds = 60,
               std::chrono::milliseconds step = std::chrono::milliseconds(100));
// Running processes whose command line holds `text` (a zombie's is empty).
std::vector<int> processesNaming(const std::string& text);

// Wine's desktop process decides for every window of the prefix whether it reaches
// the X display: one that a start without DISPLAY brought up draws nowhere, and
// back-to-back starts keep it up. Waits until none is left (it ends a moment after
// the last process on it); false when one is still there after `guardSeconds`.
bool waitUntilNoHeadlessWineDesktop(int guardSeconds = 60);

// A host path as the Windows launcher sees it under Wine (drive Z: is /).
std::string windowsPath(const std::filesystem::path& path);
// The locale the Windows launchers run in (ZELTO_WINE_LOCALE, which
// cmake/wine-run.sh applies), empty for the prefix's own. The suites set one
// only to make the ANSI code page UTF-8 (65001).
std::string wineLocale();
bool wineAnsiIsUtf8();

// Launcher temp directories ("zto...tmp_dir<n>") anywhere below `root`; links are not followed.
std::vector<std::string> launcherTempDirectoriesBelow(const std::filesystem::path& root);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Processes started while it lives run in `directory`, as if typed in a shell there.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& directory) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// Little-endian fields of the launcher data block.
std::string int32(int32_t value);
std::string narrowEntry(int32_t key, const std::string& text);
std::string blockMagic();

}  // namespace e2e
