#include "jvm/ReleaseFile.h"

#include <cstdio>

#include "paths/PathIn.h"

namespace {

// The file is a few hundred bytes; a bound keeps a stray large file from being read whole.
constexpr size_t kMaxReleaseBytes = 64 * 1024;
const std::string kVersionKey = "JAVA_VERSION=";

std::string readBounded(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    for (int c = std::fgetc(file); c != EOF && text.size() < kMaxReleaseBytes; c = std::fgetc(file))
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// The value of a NAME=value line, without the double quotes around it and
// without a carriage return at its end.
std::string lineValue(const std::string& line) {
    std::string value = line.substr(kVersionKey.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

bool readReleaseVersion(const std::string& home, std::string& version) {
    std::string text = readBounded(pathIn(home, "release"));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.compare(0, kVersionKey.size(), kVersionKey) == 0) {
            version = lineValue(line);
            return !version.empty();
        }
        start = end + 1;
    }
    return false;
}
