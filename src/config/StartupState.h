// The facts of this start that several subsystems read. Each is recorded once
// by the part that learns it and is empty (or NUL) until then; they live here,
// low down, so that readers never reach up into the part that writes them.
#pragma once

#include <string>

// First character of the flavour key: 'e' standalone, 'i' suite, NUL neither.
char flavour();
void setFlavour(char letter);

// The module handle the entry point received.
void* moduleInstance();
void setModuleInstance(void* module);

// The home directory of the chosen Java runtime.
const std::string& getJvmHome();
void setJvmHome(const std::string& home);

// Where the included files went; empty when there were none.
const std::string& launcherTempDirectory();
void setLauncherTempDirectory(const std::string& directory);
// The payload cache entry the included files are used from; empty when they
// were extracted into the launcher temp directory.
const std::string& payloadCacheEntry();
void setPayloadCacheEntry(const std::string& directory);
// Where the included files are: the cache entry, else the launcher temp directory.
const std::string& includedFilesDirectory();

// The name of this start's instance semaphore, chosen when the instance is set up.
const std::string& instanceSemaphoreName();
void setInstanceSemaphoreName(const std::string& name);

// The current directory as the process started, before the configured working
// directory is applied; empty when the system could not give it.
const std::u16string& startDirectory();
void setStartDirectory(const std::u16string& directory);
