/*
 * Calls the launcher class's static main inside the created VM. The argument list is built from
 * five leading arguments describing the launcher, then the first launch argument, then the
 * expanded configured arguments, then the user's handed-over arguments. It is converted to a Java
 * String array and passed either through a generated entry class named after the application or
 * directly. The suite flavour first asks a Java first-run hook whether to go on, and an exception
 * thrown by main is printed and logged.
 */
#include "launch/MainInvocation.h"

#include <cstdio>
#include <cstdlib>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/StartupState.h"
#include "instance/CommandLineTail.h"
#include "jvm/JavaRuntime.h"
#include "launch/EntryClass.h"
#include "launch/Expansion.h"
#include "paths/Installation.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformLibrary.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

const char kLauncherClass[] = "com/zelto/runtime/WinLauncher";

// The VM could not create an object it must: there is no way to go on.
[[noreturn]] void failAssertion(const char* what) {
    std::fprintf(stderr, "Assertion failed: %s, file JavaVMLauncher, line %d\n", what, __LINE__);
    std::fflush(stderr);
    std::abort();
}

// Each byte becomes the code unit of the same value, as configured; on
// platforms whose 8-bit text is UTF-8 it is decoded as such.
std::u16string widenConfigured(const std::string& text) {
    if (platform::kEightBitTextIsUtf8) return platform::fileTextToUtf16(text);
    std::u16string wide;
    for (unsigned char c : text) wide += static_cast<char16_t>(c);
    return wide;
}

// Empty when the path is disabled; otherwise the configured path is expanded and made full.
std::u16string pathArgument(int32_t enabledKey, int32_t pathKey) {
    if (getConfigInt(enabledKey) == 0) return {};
    std::string path = getConfigString(pathKey);
    expandVariables(path);
    return platform::fileTextToUtf16(fullPath(path, true));
}

// Exactly five entries, matching kLeadingArguments in JavaCommand.cpp. A disabled path still takes
// its slot as an empty string, so the positions stay fixed.
void addLeadingArguments(LaunchArgs& arguments) {
    arguments.push_back(getConfigInt(key::kAppType) == app_type::kWindowedGui ? u"true" : u"false");
    arguments.push_back(widenConfigured(getConfigString(key::kMainClass)));
    arguments.push_back(pathArgument(key::kMainPath1Enabled, key::kMainPath1));
    arguments.push_back(pathArgument(key::kMainPath2Enabled, key::kMainPath2));
    arguments.push_back(getConfigInt(key::kMainFlag) != 0 ? u"true" : u"false");
}

jobjectArray buildArgumentArray(JNIEnv* env, const LaunchArgs& arguments) {
    logDebug("param count: %d", static_cast<int>(arguments.size()));
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, nullptr);
    if (!array) failAssertion("paramArray");
    for (size_t i = 0; i < arguments.size(); ++i) {
        logDebug("param %d: %s", static_cast<int>(i), platform::utf16ToFileText(arguments[i], nullptr).c_str());
        // The UTF-16 code units are handed over as they are, with no round trip through modified
        // UTF-8.
        jstring text = env->NewString(reinterpret_cast<const jchar*>(arguments[i].data()),
                                      static_cast<jsize>(arguments[i].size()));
        if (!text) failAssertion("jstr");
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
    }
    return array;
}

// Where the desktop names windows after the main thread's first frame, main is called through a class named after
// the application, as `java` would call its main class; otherwise, or when that class cannot be made, directly.
void callThroughEntryClass(JNIEnv* env, jclass launcherClass, jmethodID main, jobjectArray array) {
    // Empty on platforms that do not name windows after the main frame, so main is called directly
    // there.
    std::string name = platform::kWindowClassFromMainFrame ? entryClassName() : "";
    jclass entry = nullptr;
    jmethodID entryMain = nullptr;
    // A name equal to the launcher class gets no entry class.
    if (!name.empty() && name != kLauncherClass) {
        entry = defineEntryClass(env, name, kLauncherClass);
        entryMain = entry ? env->GetStaticMethodID(entry, "main", "([Ljava/lang/String;)V") : nullptr;
        // Any exception from defining the class or looking up its method is cleared, so the direct
        // call that follows starts with none pending.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    if (!entryMain) {
        if (!name.empty()) logDebug("main called directly: no entry class %s", name.c_str());
        env->CallStaticVoidMethod(launcherClass, main, array);
        return;
    }
    logDebug("main called through %s", name.c_str());
    env->CallStaticVoidMethod(entry, entryMain, array);
}

// A windowed application's standard error is seen by no one: the log names what main threw.
// Called once the exception was printed (and so cleared).
void logThrowable(JNIEnv* env, jthrowable thrown) {
    // Without a log file there is nowhere to write, so toString is not called.
    if (logPath().empty()) return;
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // If toString throws, nothing is logged, and the exception is cleared below.
    if (text && !env->ExceptionOccurred()) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        if (chars) logError("main ended with %s", chars);
        if (chars) env->ReleaseStringUTFChars(text, chars);
    }
    env->ExceptionClear();
}

}  // namespace

LaunchArgs mainArguments(const LaunchArgs& launchArgs) {
    LaunchArgs arguments;
    addLeadingArguments(arguments);
    // The first launch argument follows the leading five; javaCommandProperty skips it as the
    // command's own name.
    if (!launchArgs.empty()) arguments.push_back(launchArgs[0]);
    std::string configured = getConfigString(key::kAppArguments);
    expandVariables(configured);
    // The configured text is expanded and then split like a command line.
    tokenizeCommandLine(platform::ansiToUtf16(configured), arguments);
    // The same rule gives a later start's listeners what main would get.
    LaunchArgs user = handOverArguments(launchArgs, getConfigInt(key::kVmJSwitches) != 0);
    arguments.insert(arguments.end(), user.begin(), user.end());
    return arguments;
}

bool checkFirstRun() {
    // Without the marker file the launch goes on without asking the hook.
    if (!pathExists(installationFile("firstrun"))) return true;
    JNIEnv* env = mainEnv();
    jclass firstRun = env->FindClass("com/tarvelkin/runtime/FirstRun");
    if (!firstRun) failWithMessage(message::kInternalError, message::detail::kFirstRunClass);
    jmethodID method = env->GetStaticMethodID(firstRun, "firstRun", "()Z");
    if (!method) failWithMessage(message::kInternalError, message::detail::kFirstRunMethod);
    jboolean goOn = env->CallStaticBooleanMethod(firstRun, method);
    // An exception from the hook is printed and stops the launch.
    if (env->ExceptionOccurred()) {
        env->ExceptionDescribe();
        return false;
    }
    return goOn != JNI_FALSE;
}

bool invokeMain(const LaunchArgs& launchArgs) {
    // A declined first run counts as a finished launch, not a failure, so launchJava still goes on
    // to its after-main steps.
    if (flavour() == 'i' && !checkFirstRun()) {
        logDebug("checkFirstRun stopped further execution");
        return true;
    }
    JNIEnv* env = mainEnv();
    logDebug("main class: %s", kLauncherClass);
    jclass launcherClass = env->FindClass(kLauncherClass);
    if (!launcherClass) {
        logError("could not find main class");
        failWithMessage(message::kMainClassNotFound, nullptr);
    }
    jmethodID main = env->GetStaticMethodID(launcherClass, "main", "([Ljava/lang/String;)V");
    if (!main) {
        logError("could not find main method");
        failWithMessage(message::kMainMethodNotFound, nullptr);
    }
    jobjectArray array = buildArgumentArray(env, mainArguments(launchArgs));
    logDebug("calling main");
    callThroughEntryClass(env, launcherClass, main, array);
    logDebug("main returned");
    // ExceptionDescribe prints and clears the exception; the local reference in thrown stays
    // usable for logThrowable.
    if (jthrowable thrown = env->ExceptionOccurred()) {
        env->ExceptionDescribe();
        logThrowable(env, thrown);
        logError("an exception occured");
        return false;
    }
    return true;
}
