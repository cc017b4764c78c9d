// zelto-pack.exe: appends a launcher data block to a template launcher. The command line is taken as UTF-16 and
// turned into UTF-8, the builder's text everywhere: the ANSI argv would lose or mangle every name outside the code
// page ("myäpp.exe" arrives as one byte 0xE4 under code page 1252, which no UTF-8 check accepts).
#include <windows.h>

#include <string>
#include <vector>

#include "BuilderRun.h"

namespace {

std::string utf8Of(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(utf8Of(argv[i]));
    return pack::runBuilder(args);
}
