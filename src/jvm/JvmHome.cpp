/*
 * Holds the chosen runtime's home in one process-wide string.
 */
#include "jvm/JvmHome.h"

namespace {
std::string gJvmHome;
}

const std::string& getJvmHome() { return gJvmHome; }

void setJvmHome(const std::string& home) { gJvmHome = home; }
