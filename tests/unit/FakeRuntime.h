// Fake Java runtime directories for tests: the fake "java" and "unpack200"
// programs (built from tests/fixtures) copied where a real runtime has them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// "java" with the platform's executable suffix ("java.exe" on Windows).
std::string javaName();
// Copies the fake java program into `directory` (created when missing) under
// `name` and returns its path.
std::string installFakeJava(const std::filesystem::path& directory, const std::string& name = javaName());
// Copies the fake unpack200 program into `directory` as "unpack200".
std::string installFakeUnpack200(const std::filesystem::path& directory);

// What the fake java programs in `directory` do: print `firstLine` on standard
// error (none when empty; lines before a '\n' in it come first, as banners
// do), end with `exitCode`, or never end.
void setFakeJavaOutput(const std::filesystem::path& directory, const std::string& firstLine, int exitCode = 0);
void setFakeJavaHanging(const std::filesystem::path& directory);
// Makes every wait for a child end on a condition instead of a time budget that a
// loaded machine may exceed: a child that ends is waited for (up to the caller's
// own limit), and a wait counts as timed out as soon as a hanging fake java in
// `directory` has begun to hang (its sign is then taken away, so a later child is
// waited for on its own). Undone by platform::restoreSystemCalls.
void endWaitsWhenFakeJavaHangs(const std::filesystem::path& directory);
// Prints `firstLine` (none when empty) and then crashes.
void setFakeJavaCrashing(const std::filesystem::path& directory, const std::string& firstLine);
// How often the fake java programs in `directory` ran.
int fakeJavaRuns(const std::filesystem::path& directory);

// A home with "bin/java" printing `java version "<version>"`.
std::string makeJavaHome(const std::filesystem::path& home, const std::string& version);

// The lines of a text file, without line ends.
std::vector<std::string> readLines(const std::filesystem::path& path);

}  // namespace testing_support
