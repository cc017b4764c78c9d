// The launcher's own path on POSIX systems.
#include <unistd.h>

#include "platform/Platform.h"

namespace platform {

std::string moduleFileName() {
    std::string path(256, '\0');
    for (;;) {
        // readlink neither terminates the text nor reports truncation: a result that fills the
        // buffer may be cut, so the buffer doubles (256, 512, …) and the read repeats.
        ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < path.size()) return path.substr(0, static_cast<size_t>(n));
        path.resize(path.size() * 2);
    }
}

std::string ownExecutablePath() { return moduleFileName(); }

}  // namespace platform
