// Low-level readers of the launcher's own executable file. Each read that
// cannot be completed ends the process with its "Internal Error: ..." text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformFile.h"

// The launcher's executable while it is read; closed when it goes out of scope.
struct LauncherFile {
    platform::OpenFile handle;
    int64_t size = 0;      // bytes in the file, to refuse lengths past its end
    int64_t position = 0;  // -1 after a failed seek: the next read fails
};

void seekTo(LauncherFile& file, int64_t offset);
int64_t readLong(LauncherFile& file);
int32_t readInt(LauncherFile& file);
int16_t readShort(LauncherFile& file);
std::string readString(LauncherFile& file);
std::u16string readWString(LauncherFile& file);
