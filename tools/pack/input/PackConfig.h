// Filling a PackPlan from the configuration file, --set and --file, in that order.
#pragma once

#include <istream>
#include <string>

#include "input/PackPlan.h"

namespace pack {

// One KEY = VALUE assignment. Relative "file" paths are taken relative to baseDir (empty: as given).
// `where` names the origin for error messages, e.g. "line 3 of app.conf"; `place` is the same origin as the value
// checks name it ("app.conf:3" or "--set"), taken from `where` when empty.
void applySetting(PackPlan& plan, const std::string& key, const std::string& value, const std::string& baseDir,
                  const std::string& where, const std::string& place = "");

// The lines of a configuration file; `name` is the file's path, used for error messages and "file" paths.
void readConfigText(PackPlan& plan, std::istream& text, const std::string& name);
void readConfigFile(PackPlan& plan, const std::string& path);

// Fills the included files' count and names unless they were set explicitly.
void finishPlan(PackPlan& plan);

// The part after the last path separator ('/', and '\\' on Windows hosts).
std::string baseName(const std::string& path);

}  // namespace pack
