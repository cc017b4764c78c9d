/*
 * Decides whether main.class is found in the application archives the plan bundles, by reading
 * each .jar or .zip's entry names and looking for the class file. When an archive holds it, there
 * is no warning. When the answer is uncertain, there is a warning. When the class path is made
 * only of bundled archives and none of them holds the class, a PackError is thrown.
 */
#include "checks/MainClassCheck.h"

#include <algorithm>
#include <set>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "checks/JarEntries.h"
#include "input/PackConfig.h"
#include "input/RuntimeJar.h"

namespace pack {

namespace {

std::string valueOf(const PackPlan& plan, int32_t key) {
    auto found = plan.narrow.find(key);
    return found == plan.narrow.end() ? std::string() : found->second;
}

// Compares the last four characters without regard to case, so App.JAR counts.
bool isArchive(const std::string& path) {
    std::string name = baseName(path);
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jar" || extension == ".zip";
}

// "com.example.App" or "com/example/App" as the entry of its class file, also in a multi-release jar.
bool holdsClass(const std::set<std::string>& names, const std::string& classFile) {
    if (names.count(classFile)) return true;
    // Example: com/example/App.class matches META-INF/versions/11/com/example/App.class, while the
    // '/' test rejects META-INF/versions/11/xcom/example/App.class.
    for (const std::string& name : names)
        if (name.rfind("META-INF/versions/", 0) == 0 && name.size() > classFile.size() &&
            name.compare(name.size() - classFile.size(), classFile.size(), classFile) == 0 &&
            name[name.size() - classFile.size() - 1] == '/')
            return true;
    return false;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::vector<std::string> checkMainClass(const PackPlan& plan) {
    std::string mainClass = valueOf(plan, key::kMainClass);
    if (mainClass.empty()) return {};
    std::string classFile = mainClass;
    std::replace(classFile.begin(), classFile.end(), '.', '/');
    classFile += ".class";
    std::vector<std::string> searched, unreadable;
    for (const std::string& file : plan.files) {
        // The runtime library's own jar is skipped: the class must come from the application.
        if (!isArchive(file) || baseName(file) == kRuntimeJarName) continue;
        std::set<std::string> names;
        if (!readJarEntryNames(file, names)) {
            unreadable.push_back(baseName(file));
            continue;
        }
        // The first archive that holds the class ends the search with no warning.
        if (holdsClass(names, classFile)) return {};
        searched.push_back(baseName(file));
    }
    if (searched.empty() && unreadable.empty())
        return {"main.class " + mainClass + " could not be checked: no archive of the application is bundled"};
    std::string what = "main.class " + mainClass + " is in none of the bundled archives (" + joined(searched) + ")";
    if (!unreadable.empty()) return {what + "; not checked in " + joined(unreadable) + ", which are no zip archives"};
    // A classpath value, or "-classpath" anywhere in vm.options, means the class could come from
    // elsewhere, so only a warning is given.
    bool onlyBundled = valueOf(plan, key::kClassPath).empty() &&
                       valueOf(plan, key::kVmOptions).find("-classpath") == std::string::npos;
    if (onlyBundled)
        throw PackError(what + ": the start would fail; check the name, or bundle the archive that holds it");
    return {what + "; it could not be checked, as the class path also names files outside the launcher"};
}

}  // namespace pack
