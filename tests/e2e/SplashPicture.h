// The splash both platforms' desktop tests draw and photograph: its size, the bitmap's colours and the two texts.
#pragma once

#include <cstdint>
#include <vector>

#include "Screen.h"

namespace e2e {
namespace splash_picture {

constexpr int kWidth = 320, kHeight = 200;            // the window
constexpr int kImageWidth = 240, kImageHeight = 160;  // the bitmap: yellow left half, blue right half
constexpr uint32_t kYellow = 0xE0E020, kBlue = 0x3060C0, kLightGrey = 0xC0C0C0;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x008000;

inline constexpr char kSplashConfig[] =
    "splash.enabled = 1\n"
    "splash.title = Zelto splash test\n"
    "splash.width = 320\n"
    "splash.height = 200\n"
    "splash.status.text = Loading\n"
    "splash.status.x = 130\n"
    "splash.status.y = 40\n"
    "splash.status.font = Tahoma\n"
    "splash.status.size = 18\n"
    "splash.status.color = 255,0,0\n"
    "splash.status.weight = 700\n"
    "splash.version.text = Version 9.8\n"
    "splash.version.x = 10\n"
    "splash.version.y = 170\n"
    "splash.version.font = Tahoma\n"
    "splash.version.size = 10\n"
    "splash.version.color = 0,128,0\n"
    "splash.version.weight = 400\n";

// Red pixels of the status text in a screenshot, as positions relative to the window at (left, top).
inline std::vector<int> statusPixels(const Screenshot& shot, int left, int top) {
    std::vector<int> found;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (shot.at(left + x, top + y) == kRed) found.push_back(y * kWidth + x);
    return found;
}

}  // namespace splash_picture
}  // namespace e2e
