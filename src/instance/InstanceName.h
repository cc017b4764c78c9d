// The name of this start's instance semaphore, chosen when the instance is set up.
#pragma once

#include <string>

// Empty until a name has been chosen.
const std::string& instanceSemaphoreName();
void setInstanceSemaphoreName(const std::string& name);
