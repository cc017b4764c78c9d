#include "instance/CommandLineTail.h"

#include "platform/Platform.h"

std::u16string tailOfCommandLine(const std::u16string& commandLine) {
    size_t start = 0;
    if (!commandLine.empty() && commandLine[0] == u'"') {
        start = commandLine.find(u'"', 1);
        if (start == std::u16string::npos) return {};
    }
    size_t space = commandLine.find(u' ', start);
    if (space == std::u16string::npos) return {};
    size_t rest = commandLine.find_first_not_of(u' ', space);
    return rest == std::u16string::npos ? std::u16string() : commandLine.substr(rest);
}

std::u16string joinedArgumentTail(const std::vector<std::u16string>& arguments) {
    std::u16string tail;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) tail += u' ';
        const std::u16string& argument = arguments[i];
        bool quoted = argument.empty() || argument.find(u' ') != std::u16string::npos;
        tail += quoted ? u"\"" + argument + u"\"" : argument;
    }
    return tail;
}

std::u16string handOverTail() {
    if (platform::kCommandLineIsSplit) return joinedArgumentTail(platform::argumentsWide());
    return tailOfCommandLine(platform::commandLineWide());
}
