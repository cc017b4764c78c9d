// The builder uses the launcher's SHA-256, so that both compute the payload's content hash alike.
#pragma once

#include "text/Sha256.h"

namespace pack {
using ::Sha256;
}  // namespace pack
