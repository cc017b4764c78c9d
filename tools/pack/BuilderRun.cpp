/*
 * Runs one builder invocation from its parsed options. Help, then the key list, then inspection
 * each print their text and return 0 before packing is reached. A PackError exits with its own
 * code and any other standard exception with kExitFailure, each after its message goes to standard
 * error.
 */
#include "BuilderRun.h"

#include <iostream>

#include "KeyList.h"
#include "Pack.h"
#include "PackError.h"
#include "input/CommandLine.h"

namespace pack {

int runBuilder(const std::vector<std::string>& args) {
    try {
        PackOptions options = parseCommandLine(args);
        if (options.help) {
            std::cout << usageText();
            return 0;
        }
        if (options.listKeys) {
            std::cout << (options.json ? keyListJson() : keyListText());
            return 0;
        }
        if (!options.inspectPath.empty()) {
            std::cout << runInspect(options);
            return 0;
        }
        runPack(options);
        return 0;
    } catch (const PackError& error) {
        std::cerr << "zelto-pack: " << error.what() << '\n';
        return error.exitCode();
    } catch (const std::exception& error) {
        std::cerr << "zelto-pack: " << error.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace pack
