// Loading the chosen Java runtime's VM library into the launcher's process.
#pragma once

#include <jni.h>

#include <string>

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);

// Searches a runtime, loads its VM library and finds JNI_CreateJavaVM; on
// failure shows the messages for the kind of source and returns false.
bool LoadDLL();

// The library's JNI_CreateJavaVM, null until LoadDLL succeeded.
CreateJavaVmFunction vmCreationEntry();

// The bin directory of a java executable's path, without the trailing separator.
std::string binDirectoryOf(const std::string& javaExe);

// The runtime's home above that bin directory (named directly when a runtime
// made by jlink without its commands has no bin directory).
std::string jvmHomeOf(const std::string& javaExe);

// Whether a VM library of the configured type or of one of the usual types
// lies below the bin directory (which may itself be missing, as in a runtime
// made by jlink without its commands).
bool hasJvmLibrary(const std::string& binDirectory);
