// The home directory of the chosen Java runtime.
#pragma once

#include <string>

// Empty until a Java runtime has been chosen.
const std::string& getJvmHome();
void setJvmHome(const std::string& home);
