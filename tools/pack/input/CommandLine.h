// The zelto-pack command line.
#pragma once

#include <string>
#include <vector>

namespace pack {

// One --set KEY=VALUE or --file PATH (recorded as key "file"), kept in command-line order.
struct CommandSetting {
    std::string key;
    std::string value;
    std::string origin;  // the option as given, for error messages
};

struct PackOptions {
    std::string templatePath;
    std::string configPath;  // empty: no configuration file
    std::string outPath;
    std::vector<CommandSetting> settings;
    bool noRuntime = false;  // --no-runtime: no Java runtime library, and main.class may be missing
    std::string runtimeJar;  // --runtime-jar: the library to include instead of the one beside the builder
    bool help = false;
    std::string inspectPath;  // --inspect: show what this launcher holds instead of packing
    bool json = false;        // --inspect output as JSON
    bool payload = false;     // --inspect reads the included files too (their SHA-256)
    bool listKeys = false;    // --list-keys: print the key table instead of packing
};

// Throws a usage PackError for unknown options, missing values, repeated or missing required options.
PackOptions parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace pack
