// A Java home as people write it into an environment variable.
#pragma once

#include <string>

// The directory the value names: trailing blanks, one pair of double quotes
// around it (or a lone opening one) and trailing separators are dropped, as
// the shell and `java` itself would read it. A root ("c:\", "/") keeps its
// separator.
std::string cleanJavaHomeValue(const std::string& value);
