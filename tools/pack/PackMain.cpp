// zelto-pack: appends a launcher data block to a template launcher.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Pack.h"
#include "PackError.h"

int main(int argc, char** argv) {
    try {
        // argv[0], the program name, is skipped, so the parser sees only the user's arguments.
        pack::PackOptions options = pack::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        // Help is checked before inspection and packing; when it is set, nothing else runs.
        if (options.help) {
            std::cout << pack::usageText();
            return 0;
        }
        if (!options.inspectPath.empty()) {
            std::cout << pack::runInspect(options);
            return 0;
        }
        pack::runPack(options);
        return 0;
    } catch (const pack::PackError& error) {
        std::cerr << "zelto-pack: " << error.what() << '\n';
        return error.exitCode();
    } catch (const std::exception& error) {
        std::cerr << "zelto-pack: " << error.what() << '\n';
        return pack::kExitFailure;
    }
}
