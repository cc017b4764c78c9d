// The Java VM as the launcher reaches it: the Invocation API entry point, the
// VM handle, the main thread's environment and other threads' attachment.
#pragma once

#include <jni.h>

JavaVM* javaVm();
JNIEnv* mainEnv();
bool isVmCreated();
// Stores the VM and environment, then sets the created flag (release order).
void recordCreatedVm(JavaVM* vm, JNIEnv* env);

// The VM was destroyed: from now on no thread of the launcher calls into it.
void recordVmEnded();
bool isVmEnded();

// The calling thread's environment, or null before the VM exists, after it
// ended or when attaching fails. The thread is attached as a daemon, so the
// VM's end never waits for it.
JNIEnv* attachThread();
void detachThread();
