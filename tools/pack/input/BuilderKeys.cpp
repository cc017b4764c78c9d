/*
 * Keeps the fixed list of builder keys, each a name paired with the meaning shown to users, and
 * answers whether a text is one of them. The list is built once, on first use, and lives for the
 * rest of the program.
 */
#include "input/BuilderKeys.h"

namespace pack {

// A function-local static, so every caller gets the same vector and its construction is
// thread-safe in C++11 and later.
const std::vector<BuilderKey>& builderKeys() {
    static const std::vector<BuilderKey> keys = {
        {"codepage", "Windows code page of the 8-bit texts of a Windows launcher (default 1252)"},
        {"app.icon", "ICO file: the launcher's own icon (icon group 1)"},
        {"version.file", "file version, 1 to 4 dot-separated numbers 0-65535"},
        {"version.product", "product version, 1 to 4 dot-separated numbers 0-65535"},
        {"version.company", "version information: CompanyName"},
        {"version.description", "version information: FileDescription"},
        {"version.product.name", "version information: ProductName"},
        {"version.copyright", "version information: LegalCopyright"},
        {"version.internal.name", "version information: InternalName"},
        {"version.original.filename", "version information: OriginalFilename (default: the output's file name)"},
        {"manifest.file", "a manifest of your own, copied as it is instead of the written one"},
        {"manifest.execution.level", "asInvoker (default), highestAvailable or requireAdministrator"},
    };
    return keys;
}

bool isBuilderKey(const std::string& name) {
    // A linear scan with exact, case-sensitive matching, so "Codepage" or " codepage" is not a
    // builder key.
    for (const BuilderKey& key : builderKeys())
        if (name == key.name) return true;
    return false;
}

}  // namespace pack
