// The launcher ends its process on every fault it reports. A fuzz target has to
// go on with the next input, so the targets link their own platform::exitProcess,
// which throws: the fault unwinds back here and counts as an outcome.
#pragma once

#include <functional>

namespace fuzz {

// Runs `body`; false when it tried to end the process.
bool completesWithoutExit(const std::function<void()>& body);

}  // namespace fuzz
