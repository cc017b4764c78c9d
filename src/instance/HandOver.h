// A second start in single-instance mode hands its arguments to the running
// instance and ends.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformSemaphore.h"

// Ends the process with exit code 0 once the running instance took the
// arguments. Every way they cannot be delivered ends it with a message and
// exit code 1: a file too large for the reader, no private place for it, the
// file not taken in time (it is taken back first), and message 1009 when it
// cannot be created ("21") or written ("22").
// Returns only when the running instance ended before it took them: nothing
// is left behind, and this start is to run as the new instance. The
// notification semaphore it returns is still held, so that the starts waiting
// behind this one hand over to the new instance once it has recorded itself;
// the caller releases it (releaseHandOverTurn).
platform::SemaphoreHandle handOver(const std::string& pathKey, const std::string& plainName,
                                   const std::vector<std::u16string>& launchArgs);
void releaseHandOverTurn(platform::SemaphoreHandle notification);
