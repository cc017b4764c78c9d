// The application manifest of a Windows launcher.
#pragma once

#include <string>

namespace pack {

// The manifest the builder writes: the execution level, the supported systems from Vista to Windows 10/11, the
// Common Controls 6 dependency, per-monitor DPI awareness and long paths.
std::string defaultManifest(const std::string& executionLevel);

// Throws PackError naming `path` unless `text` is well-formed XML (one root element, matched tags, quoted
// attributes).
void checkWellFormedXml(const std::string& text, const std::string& path);

}  // namespace pack
