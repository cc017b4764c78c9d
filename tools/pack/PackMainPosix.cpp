// zelto-pack: appends a launcher data block to a template launcher. Linux arguments are UTF-8 bytes already.
#include <string>
#include <vector>

#include "BuilderRun.h"

int main(int argc, char** argv) { return pack::runBuilder(std::vector<std::string>(argv + 1, argv + argc)); }
