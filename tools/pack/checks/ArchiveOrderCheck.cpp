#include "checks/ArchiveOrderCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "catalogue/Catalogue.h"
#include "checks/JarEntries.h"
#include "input/PackConfig.h"

namespace pack {

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// 0 for a .jar, 1 for a .zip, -1 for a file the launcher does not put on the class path; a Windows folder
// matches the extension in any letter case.
int archiveKind(const std::string& name, bool windows) {
    std::string compared = windows ? upper(name) : name;
    if (endsWith(compared, windows ? ".JAR" : ".jar")) return 0;
    if (endsWith(compared, windows ? ".ZIP" : ".zip")) return 1;
    return -1;
}

// Names in almost every archive, which no application looks up as its own.
bool isCommonName(const std::string& entry) {
    if (entry.empty() || entry.back() == '/') return true;
    std::string name = entry.substr(entry.rfind('/') + 1);
    if (name == "module-info.class") return true;
    if (entry.rfind("META-INF/", 0) != 0 || entry.find('/', 9) != std::string::npos) return false;
    std::string upperName = upper(name);
    if (upperName == "MANIFEST.MF" || upperName == "INDEX.LIST") return true;
    for (const char* signature : {".SF", ".RSA", ".DSA", ".EC"})
        if (endsWith(upperName, signature)) return true;
    for (const char* text : {"LICENSE", "LICENCE", "NOTICE", "DEPENDENCIES", "COPYRIGHT", "README"})
        if (upperName.rfind(text, 0) == 0) return true;
    return false;
}

struct Archive {
    size_t given;  // its place among the files as given
    std::string name;
    int kind;
};

// The order the launcher lists the folder in: the .jar files, then the .zip files, each sorted by name.
bool listedBefore(const Archive& a, const Archive& b, bool windows) {
    if (a.kind != b.kind) return a.kind < b.kind;
    return windows ? upper(a.name) < upper(b.name) : a.name < b.name;
}

struct Clash {
    std::string example;
    size_t count = 0;
};

}  // namespace

std::vector<std::string> archiveOrderWarnings(const PackPlan& plan, bool windows) {
    auto ordered = plan.narrow.find(key::kFilesOrdered);
    if (ordered != plan.narrow.end() && ordered->second == "1") return {};
    if (plan.narrowOrigins.count(key::kIncludedFileNames)) return {};
    std::vector<Archive> archives;
    std::map<std::string, std::vector<size_t>> holders;  // entry name -> archives holding it, in the order given
    for (size_t i = 0; i < plan.files.size(); ++i) {
        Archive archive{archives.size(), baseName(plan.files[i]), archiveKind(baseName(plan.files[i]), windows)};
        std::set<std::string> entries;
        if (archive.kind < 0 || !readJarEntryNames(plan.files[i], entries)) continue;
        for (const std::string& entry : entries)
            if (!isCommonName(entry)) holders[entry].push_back(archive.given);
        archives.push_back(archive);
    }
    // The pair (given first, listed first) for every name the two would resolve differently.
    std::map<std::pair<size_t, size_t>, Clash> clashes;
    for (const auto& [entry, holding] : holders) {
        if (holding.size() < 2) continue;
        size_t listedFirst = holding.front();
        for (size_t index : holding)
            if (listedBefore(archives[index], archives[listedFirst], windows)) listedFirst = index;
        if (listedFirst == holding.front()) continue;
        Clash& clash = clashes[{holding.front(), listedFirst}];
        if (clash.count++ == 0) clash.example = entry;
    }
    std::vector<std::string> warnings;
    for (const auto& [pair, clash] : clashes) {
        const std::string& given = archives[pair.first].name;
        const std::string& listed = archives[pair.second].name;
        warnings.push_back(given + " and " + listed + " both hold " + clash.example +
                           (clash.count > 1 ? " (and " + std::to_string(clash.count - 1) + " more)" : "") +
                           ": the launcher puts the bundled archives on the class path sorted by name, so " + listed +
                           "'s comes first although " + given +
                           " was given first; set files.ordered = 1 (--keep-order) to keep the order given");
    }
    return warnings;
}

}  // namespace pack
