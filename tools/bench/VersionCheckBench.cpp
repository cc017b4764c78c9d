// Version check with the cache warm (one registry read) against a fresh
// `java -version` run (the cache emptied before every check), interleaved in
// one process so both see the same machine load. Prints medians and the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "jvm/JavaExeCheck.h"
#include "state/RunState.h"

namespace {

double checkMilliseconds(const std::string& java) {
    std::string javaExe = java, version;
    auto start = std::chrono::steady_clock::now();
    bool accepted = checkJavaExe(javaExe, version, "1.5", "", true);
    auto end = std::chrono::steady_clock::now();
    if (!accepted) {
        std::fprintf(stderr, "%s was not accepted\n", java.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    RunState state;
    useRunState(&state);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s JAVA RUNS\n", argv[0]);
        return 2;
    }
    std::string java = argv[1];
    int runs = std::max(1, std::atoi(argv[2]));
    // A private store, so the user's own cache is neither used nor touched.
    std::filesystem::path store = std::filesystem::temp_directory_path() / "zelto-bench-version";
    std::filesystem::remove_all(store);
    setenv("XDG_CONFIG_HOME", store.c_str(), 1);

    std::vector<double> cold, warm;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(store);
        cold.push_back(checkMilliseconds(java));
        warm.push_back(checkMilliseconds(java));
    }
    std::filesystem::remove_all(store);
    double fresh = median(cold), cached = median(warm);
    std::printf("version check, %d runs each, interleaved (median):\n", runs);
    std::printf("fresh `java -version` run      %9.3f ms\n", fresh);
    std::printf("version cache hit              %9.3f ms\n", cached);
    std::printf("ratio cache hit / fresh run    %9.4f\n", cached / fresh);
    return 0;
}
