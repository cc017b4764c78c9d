// The VM's start-up options: configured options, "-J" switches, VM options
// files with their includes and class-path directives, and the class path.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "text/Tokenizer.h"

// Fills `args` with the properties first, then every other source, the class
// path last. Option texts live until the process ends.
void buildVmInitArgs(const std::vector<std::string>& properties, const LaunchArgs& launchArgs, JavaVMInitArgs& args);

// Puts the configured native library directories in front of the platform's
// library search variable (PATH on Windows).
void addNativeLibraryPath();

// VM options files read in one build, the default file and every include counted:
// files that include each other several times over would otherwise be read an
// exponential number of times.
constexpr size_t kMaxVmOptionsFiles = 256;

// The assembled option texts and class-path directives of the current build.
struct VmOptionState {
    std::vector<std::string> options;
    std::string replacement;  // "-classpath "
    std::string prepend;      // "-classpath/p "
    std::string append;       // "-classpath/a "
    bool hasReplacement = false;
    bool hasPrepend = false;
    bool hasAppend = false;
    std::vector<std::string> openFiles;  // VM options files being read, to stop include cycles
    size_t filesRead = 0;
    bool inUserFile = false;  // reading the user's own file: what it includes is checked the same way
};

// Applies one option text: an include, a class-path directive or a VM option.
void dispatchVmOption(VmOptionState& state, const std::string& option);
// Reads every kept line of an open VM options file into the state and closes
// it; `path` names it for the cycle check. Nothing happens for no file.
void readVmOptionsFile(VmOptionState& state, std::FILE* file, const std::string& path);
// Opens the VM options file beside the executable; null when there is none.
std::FILE* openDefaultVmOptionsFile(std::string& path);
