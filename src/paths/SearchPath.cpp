#include "paths/SearchPath.h"

#include <cctype>

#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "report/Log.h"

namespace {

// Windows also takes forward slashes after a drive ("C:/jdk/bin").
bool isAnchored(const std::string& entry) {
    if (!isRelativePath(entry)) return true;
    return platform::kPathSeparator == '\\' && entry.size() >= 3 &&
           std::isalpha(static_cast<unsigned char>(entry[0])) && entry[1] == ':' && entry[2] == '/';
}

void appendEntry(std::string& list, const std::string& entry, char separator) {
    if (entry.empty()) return;
    if (!isAnchored(entry)) {
        logDebug("search path entry %s left out: relative to the current directory", entry.c_str());
        return;
    }
    if (!list.empty()) list += separator;
    list += entry;
}

}  // namespace

std::string joinSearchPath(const std::vector<std::string>& front, const std::string& inherited,
                           const std::vector<std::string>& back, char separator) {
    std::string list;
    for (const std::string& entry : front) appendEntry(list, entry, separator);
    for (size_t start = 0; start <= inherited.size();) {
        size_t end = inherited.find(separator, start);
        if (end == std::string::npos) end = inherited.size();
        appendEntry(list, inherited.substr(start, end - start), separator);
        start = end + 1;
    }
    for (const std::string& entry : back) appendEntry(list, entry, separator);
    return list;
}

void setSearchPathVariable(const std::string& name, const std::string& list) {
    if (list.empty())
        platform::unsetEnvironmentVariable(name);
    else
        platform::setEnvironmentVariable(name, list);
}
