// The operating-system seam: the process environment.
#pragma once

#include <string>
#include <vector>

namespace platform {

// False when the variable is not defined.
bool getEnvironmentVariable(const std::string& name, std::string& value);
// Sets a variable in the process environment and in the runtime library's copy.
void setEnvironmentVariable(const std::string& name, const std::string& value);
// Removes a variable from both, as if it had never been set.
void unsetEnvironmentVariable(const std::string& name);
// The environment as "name=value" entries, in the system's order.
std::vector<std::string> environmentEntries();

}  // namespace platform
