// The content hash of the included files that names their entry in the launcher's extraction cache.
#pragma once

#include <string>

#include "input/PackPlan.h"

namespace pack {

// SHA-256 over what extraction produces: the count and names the launcher reads (keys 2002 and 2003) and every
// included file's size and bytes, in payload order.
std::string payloadHash(const PackPlan& plan);

// With payload.cache = 1 and included files: stores payloadHash under payload.hash. The hash is the builder's
// alone (set by hand it is refused), and no included file may take the cache entry's marker name.
void addPayloadHash(PackPlan& plan);

}  // namespace pack
