// The Java VM as the launcher reaches it: the Invocation API entry point, the
// VM handle, the main thread's environment and other threads' attachment.
#pragma once

#include <jni.h>

JavaVM* javaVm();
JNIEnv* mainEnv();
bool isVmCreated();
// Stores the VM and environment, then sets the created flag (release order).
void recordCreatedVm(JavaVM* vm, JNIEnv* env);

// The calling thread's environment, or null before the VM exists or when
// attaching fails.
JNIEnv* attachThread();
void detachThread();
