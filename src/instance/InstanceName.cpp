/*
 * Holds this process's instance semaphore name; empty until it is set.
 */
#include "instance/InstanceName.h"

namespace {
std::string gName;
}

const std::string& instanceSemaphoreName() { return gName; }

void setInstanceSemaphoreName(const std::string& name) { gName = name; }
