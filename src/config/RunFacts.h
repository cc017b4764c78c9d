// The facts of this start that subsystems learn during the run and others read. Each is recorded once by the part
// that learns it and is empty until then; they live in the run state, read here, low down, so that readers never reach
// up into the part that writes them.
#pragma once

#include <string>

// The home directory of the chosen Java runtime.
const std::string& getJvmHome();
void setJvmHome(const std::string& home);
// The VM library the launcher loaded; empty until it loaded one.
const std::string& jvmLibraryPath();
void setJvmLibraryPath(const std::string& path);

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
