// The memory a process may use on Linux: the machine's, or its control group's limit.
#include <sys/sysinfo.h>

#include <fstream>
#include <string>

#include "platform/PlatformMemory.h"

namespace platform {

namespace {

uint64_t machineMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

// The first line of a control-group file as a number; 0 for "max", an absent file or anything else.
uint64_t limitIn(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    if (!(in >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    try {
        return std::stoull(text);
    } catch (...) {
        return 0;  // beyond 64 bits: no limit worth the name
    }
}

// The limit of this process's control group: "0::/path" is cgroup v2, "N:...memory...:/path" v1.
uint64_t controlGroupLimit() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        size_t first = line.find(':');
        size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if (path == "/") path.clear();
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            uint64_t limit = limitIn("/sys/fs/cgroup" + path + "/memory.max");
            if (limit != 0) return limit;
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            uint64_t limit = limitIn("/sys/fs/cgroup/memory" + path + "/memory.limit_in_bytes");
            if (limit != 0) return limit;
        }
    }
    return 0;
}

}  // namespace

uint64_t systemPhysicalMemoryBytes() {
    uint64_t machine = machineMemory();
    uint64_t limit = controlGroupLimit();
    // cgroup v1 reports "no limit" as a huge number, above the machine's memory.
    return limit != 0 && (machine == 0 || limit < machine) ? limit : machine;
}

}  // namespace platform
