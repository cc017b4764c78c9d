// The search for the Java runtime the launcher loads: the preferred location
// file, the configured search sequence (key 128, bounds from keys 126 and 127),
// the installer location file, a relaxed pass over the sequence's directories,
// and last the flavour's environment variable.
#pragma once

#include <string>

// Where the chosen runtime came from.
constexpr int kSourceNone = 0;
constexpr int kSourcePath = 1;         // the executable search path
constexpr int kSourceDirectory = 2;    // a sequence directory, a location file or the relaxed pass
constexpr int kSourceEnvironment = 3;  // an environment variable
constexpr int kSourceRegistry = 4;

// The source kind; for kinds 1 to 4 `javaExe` holds the accepted executable.
int searchJvm(std::string& javaExe);
// The same search for a given flavour ('e' standalone, 'i' suite, else none).
int searchJvmForFlavour(std::string& javaExe, char flavour);
