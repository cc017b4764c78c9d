// The command-line tail a second start hands to the running instance.
#pragma once

#include <string>
#include <vector>

// From a whole command line: after the program name (quoted, or up to the
// first space), past every space that follows it. Only the space separates.
std::u16string tailOfCommandLine(const std::u16string& commandLine);
// From arguments the shell already split (the program name first): the rest
// joined by blanks, each one that holds a blank or is empty in double quotes.
std::u16string joinedArgumentTail(const std::vector<std::u16string>& arguments);
// This process's tail, by whichever of the two rules its platform needs.
std::u16string handOverTail();
