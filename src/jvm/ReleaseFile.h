// The "release" file that every Java runtime since 8 carries in its home:
// lines of NAME="value", among them JAVA_VERSION="17.0.15".
#pragma once

#include <string>

// The JAVA_VERSION of the runtime at `home`; false when the file or the line is
// missing or the value is empty.
bool readReleaseVersion(const std::string& home, std::string& version);
