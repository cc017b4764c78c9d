// Adding the splash resources to a copy of a template launcher, in the form each executable format keeps them.
#pragma once

#include <cstdint>
#include <string>

#include "codecs/ResourceList.h"

namespace pack {

// The bitmap, icon group with its images and image of `files` as Windows resources; icon images are numbered from
// `firstIconId`.
ResourceList splashResources(const ResourceFiles& files, uint32_t firstIconId);

// A PE template with the resources merged into a resource section that is its new last section.
std::string withPeResources(const std::string& image, const ResourceFiles& files);

// An ELF template with a ".zelto.res" section holding the resource table (see docs/builder.md).
std::string withElfResources(const std::string& image, const ResourceFiles& files);

// The resources a PE image carries, and whether it is a GUI program (subsystem 2); throw PackError on a broken image.
ResourceList peResources(const std::string& image);
bool peIsGui(const std::string& image);
// The file offset of a PE file's Authenticode signature (the certificate table), 0 when it is not signed.
uint64_t peSignatureOffset(const std::string& image);

// The resource table an ELF launcher carries in its ".zelto.res" section (empty without one).
ResourceList elfResources(const std::string& image);

// Where the resources the builder wrote begin, 0 when there are none: the file offset of a PE launcher's resource
// section when it is the last section (the builder always writes it there), or of an ELF launcher's resource table.
uint64_t peResourceSectionOffset(const std::string& image);
uint64_t elfResourceTableOffset(const std::string& image);

// Dispatches on the template's format.
std::string withResources(const std::string& image, const ResourceFiles& files);

}  // namespace pack
