#include "splash/SplashController.h"

#include <jni.h>

#include "jvm/JavaRuntime.h"
#include "platform/Platform.h"

namespace {

// A Java exception from the controller is the Java side's fault: cleared, so the thread's environment stays usable.
bool clearedException(JNIEnv* env) {
    jthrowable pending = env->ExceptionOccurred();
    if (!pending) return false;
    env->ExceptionClear();
    env->DeleteLocalRef(pending);
    return true;
}

std::string statusText(JNIEnv* env, jstring text) {
    jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return {};
    std::u16string wide(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    env->ReleaseStringChars(text, units);
    return platform::utf16ToAnsi(wide);
}

}  // namespace

bool SplashController::lookUp() {
    JNIEnv* env = attachThread();
    if (!env) return false;
    env_ = env;
    jclass found = env->FindClass("com/zelto/runtime/ZeltoController");
    if (!clearedException(env) && found) {
        class_ = found;
        getAction_ = env->GetStaticMethodID(found, "getAction", "()I");
        if (!clearedException(env)) getText_ = env->GetStaticMethodID(found, "getText", "()Ljava/lang/String;");
        clearedException(env);
    }
    // Without a controller nothing will ever be polled; an attached thread would keep the VM from shutting down.
    if (!class_ || !getAction_ || !getText_) finish();
    return true;
}

ControllerAction SplashController::poll(std::string& text) {
    // Once the VM is over the splash has nobody to ask: the launcher hides it on its way out.
    if (!isVmCreated()) return ControllerAction::Nothing;
    if (!env_ && !lookUp()) return ControllerAction::Nothing;
    if (!class_ || !getAction_ || !getText_) return ControllerAction::Nothing;
    JNIEnv* env = static_cast<JNIEnv*>(env_);
    jclass controller = static_cast<jclass>(class_);
    jint action = env->CallStaticIntMethod(controller, static_cast<jmethodID>(getAction_));
    if (clearedException(env)) return ControllerAction::Nothing;
    if (action == 1) return ControllerAction::Close;
    if (action == 3) return ControllerAction::MainOver;
    if (action != 2) return ControllerAction::Nothing;
    jobject result = env->CallStaticObjectMethod(controller, static_cast<jmethodID>(getText_));
    if (clearedException(env) || !result) return ControllerAction::Nothing;
    text = statusText(env, static_cast<jstring>(result));
    // The thread has no Java frame to release local references: each poll frees its own.
    env->DeleteLocalRef(result);
    return ControllerAction::NewText;
}

void SplashController::finish() {
    if (detached_) return;
    detachThread();
    detached_ = true;
}
