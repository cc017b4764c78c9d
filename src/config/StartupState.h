// The facts of this start that the start-up routine records once at the top, before any subsystem runs; several
// subsystems read them. What is learned later in the run is in config/RunFacts.h.
#pragma once

#include <string>

// First character of the flavour key: 'e' standalone, 'i' suite, NUL neither.
char flavour();
void setFlavour(char letter);

// The module handle the entry point received.
void* moduleInstance();
void setModuleInstance(void* module);

// The current directory as the process started, before the configured working
// directory is applied; empty when the system could not give it.
const std::u16string& startDirectory();
void setStartDirectory(const std::u16string& directory);
