// Loading the chosen Java runtime's VM library into the launcher's process.
#pragma once

#include <jni.h>

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);

// Searches a runtime, loads its VM library and finds JNI_CreateJavaVM; on
// failure shows the messages for the kind of source and returns false.
bool LoadDLL();

// The library's JNI_CreateJavaVM, null until LoadDLL succeeded.
CreateJavaVmFunction vmCreationEntry();
