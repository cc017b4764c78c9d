// The command-line tail a second start hands to the running instance, and the
// arguments it stands for.
#pragma once

#include <string>
#include <vector>

// From a whole command line: after the program name (quoted, or up to the
// first space), past every space that follows it. Only the space separates.
std::u16string tailOfCommandLine(const std::u16string& commandLine);
// From arguments the shell already split (the program name first): the rest
// joined by blanks so that the tokenizer gives each one back unchanged. An
// argument holding a double quote goes in single quotes; one holding a single
// quote, a blank or nothing in double quotes. False, with `unwritable` set, for
// an argument holding both kinds of quote: the rules have no way to write it.
bool joinArgumentTail(const std::vector<std::u16string>& arguments, std::u16string& tail, std::u16string& unwritable);
// This process's tail, by whichever of the two rules its platform needs.
bool handOverTail(std::u16string& tail, std::u16string& unwritable);

// What the running instance's listeners get: the command line's arguments from
// the second on, as main gets them, so without the "-J" switches when those
// become VM options.
std::vector<std::u16string> handOverArguments(const std::vector<std::u16string>& launchArgs, bool withholdJSwitches);
// The first line of the file: `tail` when the tokenizer splits it into exactly
// `arguments` on one line, else the arguments joined as joinArgumentTail does
// when that fits on one line, else empty (the exact records still carry them).
std::u16string firstLineFor(const std::u16string& tail, const std::vector<std::u16string>& arguments);
