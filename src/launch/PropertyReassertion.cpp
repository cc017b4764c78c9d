#include "launch/PropertyReassertion.h"

#include "platform/Platform.h"
#include "report/Log.h"

// The VM takes system properties from more places than the options the launcher builds: _JAVA_OPTIONS (read after
// them, so it wins), JAVA_TOOL_OPTIONS and a -XX:VMOptionsFile named in any of these. A zelto.* value from there would
// make the runtime library act on a file the launcher never chose: delete it as a damaged hand-over, overwrite it as
// the user's VM options. So once the VM exists, and before main is looked up, the launcher states its own values
// again and removes the names it did not set.
const char* const kLauncherPropertyNames[] = {
    "zelto.semaphoreName",   "zelto.isTarvelkin",    "zelto.moduleName",          "zelto.processCommFile",
    "zelto.tempDir",         "zelto.payloadDir",     "zelto.unextractedPosition", "zelto.userVmOptions",
    "zelto.consoleCodepage", "zelto.firstRunMarker", "zelto.restartFile",         "zelto.restarted",
};
const size_t kLauncherPropertyNameCount = sizeof(kLauncherPropertyNames) / sizeof(kLauncherPropertyNames[0]);

namespace {

struct SystemProperties {
    jclass system = nullptr;
    jmethodID set = nullptr;
    jmethodID clear = nullptr;
};

jstring javaText(JNIEnv* env, const std::string& text) {
    // The VM reads option texts in the file functions' code page; a value set here must be the same text.
    std::u16string wide = platform::fileTextToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

bool callProperty(JNIEnv* env, const SystemProperties& system, const std::string& name, const std::string* value) {
    jstring key = javaText(env, name);
    jstring text = value && key ? javaText(env, *value) : nullptr;
    if (!key || (value && !text)) return false;
    jobject previous = value ? env->CallStaticObjectMethod(system.system, system.set, key, text)
                             : env->CallStaticObjectMethod(system.system, system.clear, key);
    if (env->ExceptionOccurred()) return false;
    if (previous) env->DeleteLocalRef(previous);
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(key);
    return true;
}

// The value the launcher passed for `name`, or null when it passed none.
const std::string* launcherValue(const std::vector<std::string>& properties, const std::string& name,
                                 std::string& value) {
    const std::string prefix = "-D" + name + "=";
    for (const std::string& option : properties) {
        if (option.compare(0, prefix.size(), prefix) != 0) continue;
        value = option.substr(prefix.size());
        return &value;
    }
    return nullptr;
}

}  // namespace

bool reassertLauncherProperties(JNIEnv* env, const std::vector<std::string>& properties) {
    SystemProperties system;
    system.system = env->FindClass("java/lang/System");
    if (system.system) {
        system.set = env->GetStaticMethodID(system.system, "setProperty",
                                            "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        system.clear = env->GetStaticMethodID(system.system, "clearProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    }
    bool done = system.set && system.clear;
    for (size_t i = 0; done && i < kLauncherPropertyNameCount; ++i) {
        std::string value;
        done = callProperty(env, system, kLauncherPropertyNames[i],
                            launcherValue(properties, kLauncherPropertyNames[i], value));
    }
    if (!done) {
        if (env->ExceptionOccurred()) env->ExceptionDescribe();
        env->ExceptionClear();
        logError("could not set the launcher properties");
    }
    return done;
}
