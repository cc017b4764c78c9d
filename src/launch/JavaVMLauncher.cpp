#include "launch/JavaVMLauncher.h"

#include <cstdlib>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/ExePath.h"
#include "config/RunFacts.h"
#include "config/StartupState.h"
#include "jvm/JavaRuntime.h"
#include "jvm/LoadDll.h"
#include "launch/JavaCommand.h"
#include "launch/MainInvocation.h"
#include "launch/PropertyReassertion.h"
#include "launch/Restart.h"
#include "launch/StartupArchive.h"
#include "launch/UserVmOptions.h"
#include "launch/VmOptions.h"
#include "paths/Installation.h"
#include "paths/TempDir.h"
#include "payload/IncludedFiles.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "splash/SplashControl.h"

namespace {

std::string property(const char* name, const std::string& value) { return std::string("-D") + name + "=" + value; }

// A failure once the VM exists (an exception from main, a missing main class) ends the process through the VM, so
// that the application's shutdown hooks run; the VM's exit() then removes the temp directory (the launcher's exit
// handler), once nothing of the application can read from it. The launcher only ends the process this way with exit
// code 1.
void endThroughTheVm() {
    if (isVmEnded()) return;  // the VM is ending the process itself (the exit hook below)
    JNIEnv* env = mainEnv();
    env->ExceptionClear();
    jclass runtime = env->FindClass("java/lang/Runtime");
    jmethodID getRuntime = runtime ? env->GetStaticMethodID(runtime, "getRuntime", "()Ljava/lang/Runtime;") : nullptr;
    jmethodID exit = runtime ? env->GetMethodID(runtime, "exit", "(I)V") : nullptr;
    jobject current = getRuntime ? env->CallStaticObjectMethod(runtime, getRuntime) : nullptr;
    if (current && exit && !env->ExceptionOccurred()) env->CallVoidMethod(current, exit, 1);
    env->ExceptionClear();  // a VM without these classes (a test double) leaves the ending to the launcher
}

// The VM calls this when it ends the process (System.exit, Runtime.halt, a signal it took), once the application's
// shutdown hooks are over, on the thread that ends it. On Windows the VM's own exit() belongs to the C runtime the VM
// was built with, which knows nothing of the launcher's exit handlers; so the launcher does its own ending work here
// (the temp directory goes) and ends the process with the VM's code through its own C runtime.
void JNICALL endWithTheVm(jint code) {
    logDebug("the VM ends the process with exit code %d", static_cast<int>(code));
    recordVmEnded();
    noteVmExitCode(code);
    noteVmExitForRestart(code);
    runBeforeExitHooks();
    std::exit(code);
}

bool createVm(const LaunchArgs& launchArgs, const std::vector<std::string>& properties) {
    JavaVMInitArgs args{};
    buildVmInitArgs(properties, launchArgs, args);
    // The VM's documented exit hook, last so that nothing given by hand comes after it.
    std::vector<JavaVMOption> options(args.options, args.options + args.nOptions);
    options.push_back(JavaVMOption{const_cast<char*>("exit"), reinterpret_cast<void*>(&endWithTheVm)});
    args.options = options.data();
    args.nOptions = static_cast<jint>(options.size());
    logDebug("Creating JVM");
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (vmCreationEntry()(&vm, reinterpret_cast<void**>(&env), &args) != 0) return false;
    recordCreatedVm(vm, env);
    addBeforeExitHook(endThroughTheVm);
    return true;
}

}  // namespace

std::vector<std::string> launcherProperties() {
    std::vector<std::string> properties;
    if (!instanceSemaphoreName().empty())
        properties.push_back(property("zelto.semaphoreName", instanceSemaphoreName()));
    if (flavour() == 'i') properties.push_back(property("zelto.isTarvelkin", "true"));
    properties.push_back(property("zelto.moduleName", exePath()));
    if (getConfigInt(key::kSingleInstance) != 0)
        properties.push_back(property("zelto.processCommFile", handOverFileName(platform::currentProcessId())));
    properties.push_back(property("zelto.tempDir", launcherTempDirectory()));
    // Only with the extraction cache: the included files are then there, no longer in the temp directory.
    if (!payloadCacheEntry().empty()) properties.push_back(property("zelto.payloadDir", payloadCacheEntry()));
    properties.push_back(property("zelto.unextractedPosition", std::to_string(unextractedPosition())));
    // Where the runtime library reads and writes the user's own VM options for this application.
    std::string userOptions = userVmOptionsPath();
    if (!userOptions.empty()) properties.push_back(property("zelto.userVmOptions", userOptions));
    std::string manPath;
    unsigned codePage = 0;
    if (!platform::getEnvironmentVariable("MANPATH", manPath) && platform::consoleOutputCodePage(codePage))
        properties.push_back(property("zelto.consoleCodepage", "cp" + std::to_string(codePage)));
    return properties;
}

bool launchJava(const LaunchArgs& launchArgs, bool destroyAfterMain) {
    logDebug("launching program");
    std::vector<std::string> properties = launcherProperties();
    for (const std::string& restart : restartProperties()) properties.push_back(restart);
    // After the launcher's own properties: the application's name and arguments for jps and jcmd, as `java` gives.
    std::string command = javaCommandProperty(launchArgs);
    if (!command.empty()) properties.push_back(command);
    // Where a suite launcher looks for its first-run marker: the Java side removes it once the first run is done.
    if (flavour() == 'i') properties.push_back(property("zelto.firstRunMarker", installationFile("firstrun")));
    // Registered after the temp directory's removal, so it runs before it: the request file is in that directory.
    restartWhenAskedAtExit();
    if (!createVm(launchArgs, properties)) {
        logError("could not initialize JVM");
        return false;
    }
    logDebug("JVM created");
    if (!reassertLauncherProperties(mainEnv(), properties)) return false;
    if (!invokeMain(launchArgs)) {
        logError("could not call main");
        return false;
    }
    noteMainCompleted();
    if (destroyAfterMain) {
        logDebug("dest JVM");
        javaVm()->DestroyJavaVM();
        recordVmEnded();
        // However the launch ended (main over, the first run declined), nothing is left to close the native splash;
        // the runtime's splash library closes its own with the process, as it always has.
        if (getConfigInt(key::kSplashEnabled) != 0 && getConfigInt(key::kSplashLibrary) == 0)
            splashControl(SplashCommand::Hide);
    }
    logDebug("launch done");
    return true;
}
