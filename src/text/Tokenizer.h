// One splitting rule for every line of arguments: blanks separate, double or
// single quotes group, and there is no escape character.
#pragma once

#include <string>
#include <vector>

using LaunchArgs = std::vector<std::u16string>;
using NarrowArgs = std::vector<std::string>;

// Appends the tokens of `text`; false (with the tokens before it appended) when a
// quote is never closed.
bool splitArguments(const std::u16string& text, LaunchArgs& args);

// As splitArguments; an unclosed quote ends the process with message 1007.
void tokenizeCommandLine(const std::u16string& text, LaunchArgs& args);
// The same rule on an 8-bit (ANSI) text; tokens come back as 8-bit texts.
void tokenizeNarrow(const std::string& text, NarrowArgs& args);
