// How the file-backed registry store names its files and lays out a value file.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
namespace registry_format {

// A key or value name as one file-name component: '/', '%' and NUL, and a
// leading '.' or '=', become "%XX", so any name is possible and no name can
// be mistaken for a temporary file or a value file.
std::string escapeName(const std::string& name);
// The reverse; a '%' not followed by two hexadecimal digits stays as it is.
std::string unescapeName(const std::string& component);

// Value files are named "=" and the escaped value name; key directories are
// named by the escaped key name alone.
std::string valueFileName(const std::string& valueName);
bool isKeyDirectoryName(const std::string& component);

// A value file: a header line "ZREG1 <type> <size>" and exactly <size> bytes.
std::string encodeValue(uint32_t type, const std::string& data);
// False for anything else (a torn or foreign file).
bool decodeValue(const std::string& file, uint32_t& type, std::string& data);

}  // namespace registry_format
}  // namespace platform
