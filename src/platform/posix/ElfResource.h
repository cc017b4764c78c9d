// Resources in the launcher's own ".zelto.res" section, found by type and number as the builder stored them.
#pragma once

#include <cstdint>

#include "platform/PlatformResource.h"

namespace platform {

ResourceBytes elfResource(uint32_t type, uint32_t number);
// The splash bitmap (bitmap 10000): a whole BMP file.
ResourceBytes splashBitmapResource();

}  // namespace platform
