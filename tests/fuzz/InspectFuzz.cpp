// zelto-pack --inspect on any bytes as a whole launcher file, Linux or Windows. An input is either refused with a
// PackError or read into contents that fit the file: its resources and included files together never hold more
// bytes than it has, whatever its tables claim, and both reports can be written from them, with the payload read
// through or passed over.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Inspect.h"
#include "PackError.h"
#include "Scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchFile("launcher");
    if (!fuzz::writeWholeFile(path, std::string(reinterpret_cast<const char*>(data), size))) return 0;
    // With and without reading the included files through: both see the same tables.
    for (bool payload : {false, true}) {
        pack::LauncherContents contents;
        try {
            // A Windows launcher's narrow texts are decoded the way the builder does by default.
            contents = pack::inspectLauncher(path, 1252, payload);
            uint64_t held = 0;
            for (const pack::Resource& resource : contents.resources) held += resource.data.size();
            FUZZ_CHECK(held <= size);
            uint64_t files = 0;
            for (const pack::IncludedFile& file : contents.files) files += static_cast<uint64_t>(file.size);
            FUZZ_CHECK(files <= size);
            FUZZ_CHECK(contents.templateSize >= 0 && contents.templateSize <= contents.blockOffset);
            FUZZ_CHECK(static_cast<uint64_t>(contents.blockOffset) <= size);
            FUZZ_CHECK(!pack::inspectText(contents).empty());
            FUZZ_CHECK(!pack::inspectJson(contents).empty());
        } catch (const pack::PackError&) {
        }
    }
    return 0;
}
