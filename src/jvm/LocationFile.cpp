/*
 * Reads the first line of a file in the installation folder byte by byte, keeping the line feed
 * only to strip it afterwards.
 */
#include "jvm/LocationFile.h"

#include <cstdio>

#include "paths/Installation.h"

bool readLocationFile(const std::string& fileName, std::string& line) {
    std::FILE* file = std::fopen(installationFile(fileName).c_str(), "rb");
    if (!file) return false;
    line.clear();
    int c = std::fgetc(file);
    // A file holding only "\r\n" still counts as found.
    bool any = c != EOF;
    for (; c != EOF; c = std::fgetc(file)) {
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    std::fclose(file);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return any;
}
