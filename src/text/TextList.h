// Configured lists: entries separated by ';'.
#pragma once

#include <string>
#include <vector>

// The non-empty pieces between ';' separators, in order.
std::vector<std::string> splitList(const std::string& text);
