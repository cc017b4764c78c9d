// What a second start learns about the running instance while it hands over.
#pragma once

#include <string>

// True while some process still holds the plain instance semaphore.
bool mainInstanceAlive(const std::string& plainName);
// Waits while `file` exists: at most 200 sleeps of 50 ms, looking after every
// fifth sleep whether the running instance is still there. True when it was
// found gone.
bool waitWhileFileExists(const std::string& file, const std::string& plainName);
