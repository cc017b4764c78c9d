// The launcher's own zelto.* system properties, set again once the VM exists.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

// Every zelto.* name the launcher may set: the ones its runtime library acts on.
extern const char* const kLauncherPropertyNames[];
extern const size_t kLauncherPropertyNameCount;

// Sets each zelto.* property of `properties` (the "-Dname=value" texts the launcher passed) again through
// java.lang.System, and clears every other launcher property name, before any of the application's code runs.
// False, with an error line, when the VM would not take them.
bool reassertLauncherProperties(JNIEnv* env, const std::vector<std::string>& properties);
