// The class main is called through, named after the application. The X11
// toolkit names every window of a Java application (WM_CLASS) after the class
// at the bottom of the main thread's stack, which `java` makes the main class;
// called directly, the launcher class would name them all alike.
#pragma once

#include <string>

#include "jvm/JavaRuntime.h"

// The class file of a class `name` (internal form, "a/b/C") whose static
// main(String[]) calls `target`'s main with the same array.
std::string entryClassFile(const std::string& name, const std::string& target);

// The application's entry class defined in a loader of its own below the
// system class loader, so that it never stands in for a class of the
// application; null (and no pending exception) when it cannot be defined.
jclass defineEntryClass(JNIEnv* env, const std::string& name, const std::string& target);

// The internal name for the application's identity (app.id, else main.class),
// or empty when there is none that a class can carry.
std::string entryClassName();
