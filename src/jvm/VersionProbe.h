// Learning a Java runtime's version by running "<java> -version" and reading
// the first line it prints on standard error.
#pragma once

#include <cstdint>
#include <string>

// How long a runtime may take to answer before it is terminated.
constexpr uint32_t kVersionWaitMilliseconds = 60000;

// Runs the executable. A child that prints its version line and then ends with a
// nonzero code is recorded in the version cache as "1.0.0" (and gives no version
// now); one that crashes, or fails without a version line, is not recorded; one
// that does not end in time is terminated.
bool runVersionProbe(const std::string& javaExe, uint64_t lastWriteTime, std::string& version);

// The version from captured output: its first line after any "Picked up ..."
// banners (at most 99 characters, a CR LF pair read as one newline) must begin with `java version "` or
// `openjdk version "`; the version runs to the next double quote.
bool parseVersionOutput(const std::string& output, std::string& version);
