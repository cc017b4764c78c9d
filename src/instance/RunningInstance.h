// What a second start learns about the running instance while it hands over.
#pragma once

#include <string>

// True while some process still holds the plain instance semaphore.
bool mainInstanceAlive(const std::string& plainName);
enum class FileWait {
    FileGone,       // the file is not there (any more)
    InstanceEnded,  // the running instance was found gone while the file was still there
    TimedOut,       // the file was still there after the last sleep
};
// Waits while `file` exists: at most 200 sleeps of 50 ms, looking after every
// fifth sleep whether the running instance is still there.
FileWait waitWhileFileExists(const std::string& file, const std::string& plainName);
