#include "config/RunFacts.h"

#include "state/RunState.h"

const std::string& getJvmHome() { return runState().jvmHome; }

void setJvmHome(const std::string& home) { runState().jvmHome = home; }

const std::string& launcherTempDirectory() { return runState().launcherTempDirectory; }

void setLauncherTempDirectory(const std::string& directory) { runState().launcherTempDirectory = directory; }

const std::string& instanceSemaphoreName() { return runState().instanceSemaphoreName; }

void setInstanceSemaphoreName(const std::string& name) { runState().instanceSemaphoreName = name; }
