// Expansion of launcher and environment variables in configured texts.
#pragma once

#include <string>

// Replaces every occurrence of `name` by `value`; inserted text is not searched again.
void replaceAll(std::string& text, const std::string& name, const std::string& value);
// The twenty launcher variables in their fixed order, then every environment
// variable in its brace form, as spelled and upper-cased.
void expandVariables(std::string& text);
