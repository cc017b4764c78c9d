#include "jvm/JavaRuntime.h"

#include "state/RunState.h"

JavaVM* javaVm() { return static_cast<JavaVM*>(runState().javaVm); }

JNIEnv* mainEnv() { return static_cast<JNIEnv*>(runState().mainEnv); }

bool isVmCreated() { return runState().vmCreated.load(std::memory_order_acquire); }

void recordCreatedVm(JavaVM* vm, JNIEnv* env) {
    runState().javaVm = vm;
    runState().mainEnv = env;
    runState().vmCreated.store(true, std::memory_order_release);
}

void recordVmEnded() {
    runState().vmEnded.store(true, std::memory_order_release);
    runState().vmCreated.store(false, std::memory_order_release);
}

bool isVmEnded() { return runState().vmEnded.load(std::memory_order_acquire); }

// As a daemon: the VM's end (DestroyJavaVM) waits for every other attached thread, and the launcher's own threads
// must never keep it, and so the process, alive.
JNIEnv* attachThread() {
    if (!isVmCreated()) return nullptr;
    JNIEnv* env = nullptr;
    if (javaVm()->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != 0) return nullptr;
    return env;
}

void detachThread() {
    if (isVmCreated()) javaVm()->DetachCurrentThread();
}
