// May this Java executable be used? It must exist, have a known version within
// the bounds and, for a windowed application, a windowed twin beside it.
#pragma once

#include <string>

// `javaExe` is normalised in place (and switched to the windowed twin for a
// windowed application); `version` receives the version once the file exists.
bool checkJavaExe(std::string& javaExe, std::string& version, const std::string& minVersion,
                  const std::string& maxVersion, bool allowPreRelease);

// The executable to check for a Java home: "jre/bin/java" inside it, else
// "bin/java". With key 131 a home qualifies only when it is a JDK: one with
// "lib/tools.jar" up to Java 8, one with "bin/javac" (and then "bin/java") from
// Java 9 on, as its "release" file tells.
bool javaExeForHome(std::string& javaExe, const std::string& home);
