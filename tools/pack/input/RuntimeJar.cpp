/*
 * Puts the Java runtime library into a plan's included files. addRuntimeJar first requires
 * main.class. It then keeps a file already included under the library's name, or else takes
 * --runtime-jar or the copy beside the builder and appends it after every configured file. It
 * refuses two different libraries, and a chosen path that is not a regular file.
 */
#include "input/RuntimeJar.h"

#include <filesystem>
#include <system_error>

#include "HostFiles.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "input/PackConfig.h"

namespace pack {

const char kRuntimeJarName[] = "zelto-runtime.jar";

std::string runtimeJarBesideBuilder() {
    std::string builder = builderExecutablePath();
    if (builder.empty()) return {};
    // Two parent_path steps go from the executable to its directory and then one level up, so a
    // builder at prefix/bin/tool looks for prefix/lib/zelto-runtime.jar.
    return textPath(hostPath(builder).parent_path().parent_path() / "lib" / kRuntimeJarName);
}

namespace {

// The included file named like the library; empty when there is none.
std::string includedLibrary(const PackPlan& plan) {
    // Matching is by base name only, so a library included from any directory counts; the first
    // match wins.
    for (const std::string& file : plan.files)
        if (baseName(file) == kRuntimeJarName) return file;
    return {};
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a pair counts
    // as two different files.
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

void addRuntimeJar(PackPlan& plan, const PackOptions& options) {
    if (options.noRuntime) return;
    auto mainClass = plan.narrow.find(key::kMainClass);
    if (mainClass == plan.narrow.end() || mainClass->second.empty())
        throw PackError(
            "main.class (key 122) is not set: the runtime library starts the application through it "
            "(set it, or give --no-runtime)");
    std::string included = includedLibrary(plan);
    // An explicit library and another one among the files: packing either silently would surprise.
    if (!included.empty() && !options.runtimeJar.empty() && !sameFile(included, options.runtimeJar))
        throw PackError("--runtime-jar '" + options.runtimeJar + "' and the included file '" + included +
                        "' are both the runtime library " + kRuntimeJarName + "; give only one of them");
    // An already included library is packed once, from where it was given, and nothing is
    // appended.
    if (!included.empty()) return;
    std::string jar = options.runtimeJar.empty() ? runtimeJarBesideBuilder() : options.runtimeJar;
    std::error_code error;
    if (jar.empty() || !std::filesystem::is_regular_file(hostPath(jar), error))
        throw PackError("the runtime library '" + (jar.empty() ? std::string(kRuntimeJarName) : jar) +
                        "' was not found (give --runtime-jar PATH, or --no-runtime to pack without it)");
    plan.files.push_back(jar);
}

}  // namespace pack
