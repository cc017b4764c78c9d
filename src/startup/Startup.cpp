/*
 * Runs the launcher's start-up. It cleans search paths, waits for a restarting process, loads the
 * configuration data block, records start facts, applies the working directory and switches, sets
 * up the instance, shows the splash, extracts included files, loads the VM library and launches
 * Java. The native splash starts before extraction. The library splash starts only after LoadDLL,
 * because it searches for its library under the runtime home.
 */
#include "startup/Startup.h"

#include <cstdlib>

#include "block/DataBlock.h"
#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/StartupState.h"
#include "instance/InstanceSetup.h"
#include "jvm/LoadDll.h"
#include "launch/JavaVMLauncher.h"
#include "launch/Restart.h"
#include "launch/VmOptions.h"
#include "paths/Paths.h"
#include "paths/SearchPath.h"
#include "payload/IncludedFiles.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformUi.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "splash/SplashControl.h"
#include "startup/Console.h"

namespace {

void handleRebootRequest(const std::string& tail) {
    // Only this exact tail triggers the request, and the five-second pause comes before it.
    if (tail != "__tvk_reboot") return;
    platform::sleepMilliseconds(5000);
    if (!platform::requestReboot()) logDebug("reboot request ignored");
}

}  // namespace

void applyWorkingDirectory() {
    std::string directory = getConfigString(key::kWorkingDirectory);
    // An empty key leaves the process in the directory it started in.
    if (directory.empty()) return;
    platform::setCurrentDirectory(fullPath(directory, true));
}

LaunchArgs collectLaunchArgs() {
    // Where the platform splits arguments itself, they are used as given. Otherwise the UTF-16
    // command line is tokenized here, and an unclosed quote is reported through failWithMessage.
    if (platform::kCommandLineIsSplit) return platform::argumentsWide();
    LaunchArgs args;
    tokenizeCommandLine(platform::commandLineWide(), args);
    return args;
}

void applySwitches(const LaunchArgs& args) {
    bool quietSwitches = getConfigInt(key::kSwitchesQuiet) != 0;
    // With neither key set, no token is examined. '-console' is honoured when either key is set,
    // while '-q' and '-c' are honoured only with the quiet key.
    if (!quietSwitches && getConfigInt(key::kSwitchesConsole) == 0) return;
    for (const std::u16string& token : args) {
        if (quietSwitches && token == u"-q") {
            setQuietMode();
        } else if (token == u"-console") {
            acquireConsole();
        } else if (quietSwitches && token == u"-c") {
            setQuietMode();
            if (!acquireConsole()) {
                platform::showPlainBox(fixed_text::kNoConsole, fixed_text::kNoConsoleCaption);
                exitWithCode(1);
            }
            // The first '-c' ends the scan, so later tokens are not examined.
            return;
        }
    }
}

int runStartup(void* module, const std::string& entryTail, int showWindow) {
    // Before any child (a message box's helper, the unpack tool, the version probe) and the VM.
    cleanInheritedSearchPaths();
    // A restart goes on only once the start that asked for it has ended, its instance lock and VM gone.
    awaitRestartingProcess();
    hideSplashBeforeMessages();
    platform::initCommonControls();
    handleRebootRequest(entryTail);
    // A tail that starts with this 15-character marker turns quiet mode on.
    if (entryTail.compare(0, 15, "-q_tvk_internal") == 0) setQuietMode();

    loadLauncherDataBlock();
    setModuleInstance(module);
    // Only the first character of the flavour is kept; an empty string gives '\0'.
    setFlavour(getConfigString(key::kFlavour).c_str()[0]);
    setStartDirectory(platform::currentDirectoryWide());
    applyWorkingDirectory();

    LaunchArgs args = collectLaunchArgs();
    applySwitches(args);
    setUpInstance(args);
    bool splash = getConfigInt(key::kSplashEnabled) != 0, librarySplash = getConfigInt(key::kSplashLibrary) != 0;
    // When the show value means hidden, the start becomes a hide. That hide marks the splash
    // started, so no native window appears later.
    if (splash && !librarySplash) splashControl(splashCommandFor(showWindow), showWindow);

    if (extractIncludedFiles() != kCopyOk) failWithMessage(message::kInternalError, message::detail::kExtraction);
    addNativeLibraryPath();
    if (!LoadDLL()) exitWithCode(83);
    if (splash && librarySplash) splashControl(splashCommandFor(showWindow), showWindow);
    if (!launchJava(args, true)) failWithMessage(message::kJavaFailed, nullptr);
    return 0;
}
