// Where a template launcher's own content ends, read from its PE or ELF headers the way the launcher reads them,
// so the appended block lands exactly where the launcher will look for it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace pack {

// The content end according to the headers. Throws PackError when the format is unknown or the headers cannot be
// read or make no sense. `size` is the stream's length.
int64_t templateContentEnd(std::istream& in, int64_t size);

// templateContentEnd, and additionally the content must end exactly at the end of the file.
// `name` is used in error messages.
int64_t checkedTemplateEnd(std::istream& in, int64_t size, const std::string& name);

}  // namespace pack
