#include "output/PayloadHash.h"

#include <vector>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ExpansionVariables.h"
#include "codecs/Sha256.h"
#include "input/InputFile.h"
#include "input/RuntimeJar.h"

namespace pack {
namespace {

// The name of the file the launcher writes last into a complete cache entry.
constexpr const char* kCompleteMarker = ".zelto-complete";
constexpr size_t kReadBlock = 1 << 20;

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string narrowValue(const PackPlan& plan, int32_t key) {
    auto found = plan.narrow.find(key);
    return found == plan.narrow.end() ? std::string() : found->second;
}

void hashFile(Sha256& hash, const std::string& path) {
    InputFile file = openInputFile(path, "included file");
    std::string size(8, '\0');
    for (int i = 0; i < 8; ++i) size[static_cast<size_t>(i)] = static_cast<char>((file.size >> (8 * i)) & 0xFF);
    hash.update(size);
    std::vector<char> buffer(kReadBlock);
    int64_t left = file.size;
    while (left > 0) {
        std::streamsize want = static_cast<std::streamsize>(std::min<int64_t>(left, kReadBlock));
        if (!file.stream.read(buffer.data(), want))
            throw PackError("included file '" + path + "' ended early: it changed while being read, or a read failed");
        hash.update(buffer.data(), static_cast<size_t>(want));
        left -= want;
    }
}

// With the cache the included files are no longer in the per-start temp directory, which these names give.
void noteTempDirectoryUses(PackPlan& plan) {
    for (const auto& [key, value] : plan.narrow)
        for (const expansion::Variable& variable : expansion::kVariables)
            if (variable.value == expansion::Stands::TempDirectory && value.find(variable.name) != std::string::npos) {
                const char* name = variable.name;
                auto origin = plan.narrowOrigins.find(key);
                plan.notes.push_back(
                    (origin != plan.narrowOrigins.end() ? origin->second : "key " + std::to_string(key)) + ": " + name +
                    " names the per-start temp directory, which with payload.cache = 1 holds none of "
                    "the included files (they are in the cache entry, zelto.payloadDir)");
                break;
            }
}

// A start-up archive holds only for the class path it was made with. With the runtime library as the only included
// file (the application's own files installed), that library goes to the user's cache, unless payload.cache was set:
// extracted per start it would give every start another class path.
void cacheLoneRuntimeLibrary(PackPlan& plan) {
    if (narrowValue(plan, key::kStartupCache) != "1" || plan.narrow.count(key::kPayloadCache) != 0) return;
    if (lowerCase(narrowValue(plan, key::kIncludedFileNames)) != lowerCase(kRuntimeJarName)) return;
    plan.narrow[key::kPayloadCache] = "1";
}

}  // namespace

std::string payloadHash(const PackPlan& plan) {
    Sha256 hash;
    hash.update("zelto payload 1\n");
    hash.update(narrowValue(plan, key::kIncludedFileCount) + "\n");
    hash.update(narrowValue(plan, key::kIncludedFileNames) + "\n");
    for (const std::string& path : plan.files) hashFile(hash, path);
    return hash.hexDigest();
}

void addPayloadHash(PackPlan& plan) {
    auto origin = plan.narrowOrigins.find(key::kPayloadHash);
    if (origin != plan.narrowOrigins.end())
        throw PackError(origin->second +
                        ": payload.hash is computed by the builder: set payload.cache = 1 and leave it out");
    cacheLoneRuntimeLibrary(plan);
    if (narrowValue(plan, key::kPayloadCache) != "1" || plan.files.empty()) return;
    std::string names = ";" + lowerCase(narrowValue(plan, key::kIncludedFileNames)) + ";";
    if (names.find(std::string(";") + kCompleteMarker + ";") != std::string::npos)
        throw PackError(std::string("included file name '") + kCompleteMarker +
                        "' is the extraction cache's own marker: rename the file");
    plan.narrow[key::kPayloadHash] = payloadHash(plan);
    noteTempDirectoryUses(plan);
}

}  // namespace pack
