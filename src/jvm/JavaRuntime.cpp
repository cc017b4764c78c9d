#include "jvm/JavaRuntime.h"

#include <atomic>

namespace {

JavaVM* gVm = nullptr;
JNIEnv* gMainEnv = nullptr;
std::atomic<bool> gVmCreated{false};

}  // namespace

JavaVM* javaVm() { return gVm; }

JNIEnv* mainEnv() { return gMainEnv; }

bool isVmCreated() { return gVmCreated.load(std::memory_order_acquire); }

void recordCreatedVm(JavaVM* vm, JNIEnv* env) {
    gVm = vm;
    gMainEnv = env;
    gVmCreated.store(true, std::memory_order_release);
}

std::atomic<bool> gVmEnded{false};

void recordVmEnded() {
    gVmEnded.store(true, std::memory_order_release);
    gVmCreated.store(false, std::memory_order_release);
}

bool isVmEnded() { return gVmEnded.load(std::memory_order_acquire); }

// As a daemon: the VM's end (DestroyJavaVM) waits for every other attached thread, and the launcher's own threads
// must never keep it, and so the process, alive.
JNIEnv* attachThread() {
    if (!isVmCreated()) return nullptr;
    JNIEnv* env = nullptr;
    if (gVm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != 0) return nullptr;
    return env;
}

void detachThread() {
    if (isVmCreated()) gVm->DetachCurrentThread();
}
