/*
 * Getters and setters over the start-up fields of the run state. The module handle is kept as an
 * untyped pointer and the start directory as UTF-16.
 */
#include "config/StartupState.h"

#include "state/RunState.h"

char flavour() { return runState().flavour; }

void setFlavour(char letter) { runState().flavour = letter; }

void* moduleInstance() { return runState().moduleInstance; }

void setModuleInstance(void* module) { runState().moduleInstance = module; }

const std::u16string& startDirectory() { return runState().startDirectory; }

void setStartDirectory(const std::u16string& directory) { runState().startDirectory = directory; }
