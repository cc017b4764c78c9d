// Counting and raising real top-level windows and finding the own console
// window, on Windows with a display (skipped where no window can be made).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "LogCapture.h"
#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "desktop/OwnConsoleWindow.h"
#include "desktop/TopWindows.h"

namespace {

std::string pointerText(void* pointer) {
    char text[64];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

class DesktopWindows : public ::testing::Test {
protected:
    void SetUp() override {
        HWND probe = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                     nullptr);
        if (!probe) GTEST_SKIP() << "no display to make windows on";
        DestroyWindow(probe);
        for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
            savedHandles.push_back(GetStdHandle(which));
    }
    void TearDown() override {
        // A console made here goes again; the test's own output keeps its handles.
        if (madeConsole) FreeConsole();
        DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        for (size_t i = 0; i < savedHandles.size(); ++i) SetStdHandle(which[i], savedHandles[i]);
    }

    // The windows go with the process: taking a shown window down again costs
    // Wine seconds where no window manager answers.
    HWND makeWindow(bool visible) {
        HWND window =
            CreateWindowExA(0, "STATIC", "zelto test window", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, 0,
                            120, 80, nullptr, nullptr, nullptr, nullptr);
        return window;
    }
    void makeConsole() {
        FreeConsole();
        madeConsole = AllocConsole() != FALSE;
        ASSERT_TRUE(madeConsole);
    }
    static std::string consoleTitle() {
        char title[1024] = "";
        GetConsoleTitleA(title, sizeof title);
        return title;
    }
    // The log lines from the first that mentions the window on.
    std::vector<std::string> linesFor(const testing_support::LogCapture& log, HWND window) const {
        std::vector<std::string> lines = log.lines();
        auto from = std::find(lines.begin(), lines.end(), "found window " + pointerText(window));
        return std::vector<std::string>(from, lines.end());
    }

    std::vector<HANDLE> savedHandles;
    bool madeConsole = false;
    testing_support::TempDir dir;
};

TEST_F(DesktopWindows, CountsTheVisibleWindowsOfOneProcess) {
    DWORD self = GetCurrentProcessId();
    int before = countVisibleWindows(self);
    makeWindow(true);
    makeWindow(true);
    makeWindow(false);
    EXPECT_EQ(countVisibleWindows(self), before + 2);
    EXPECT_EQ(countVisibleWindows(0), 0);
}

TEST_F(DesktopWindows, RaisingRestoresAMinimisedWindowFirstWhenAsked) {
    HWND window = makeWindow(true);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    testing_support::LogCapture log{dir.path()};
    bringWindowsToFront(GetCurrentProcessId(), true);
    EXPECT_FALSE(IsIconic(window));
    std::vector<std::string> lines = linesFor(log, window);
    ASSERT_GE(lines.size(), 5u) << "window not raised";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
              (std::vector<std::string>{"restore", "foreground", "popup", "done"}));
}

TEST_F(DesktopWindows, RaisingWithoutRestoreLeavesAMinimisedWindowMinimised) {
    HWND window = makeWindow(true);
    ShowWindow(window, SW_MINIMIZE);
    HWND hidden = makeWindow(false);
    testing_support::LogCapture log{dir.path()};
    bringWindowsToFront(GetCurrentProcessId(), false);
    EXPECT_TRUE(IsIconic(window));
    std::vector<std::string> lines = linesFor(log, window);
    ASSERT_GE(lines.size(), 4u) << "window not raised";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
              (std::vector<std::string>{"foreground", "popup", "done"}));
    EXPECT_EQ(log.count("found window " + pointerText(hidden)), 0);
}

// In front of `lower` in the stacking order (the windows below a window follow it).
bool isAbove(HWND upper, HWND lower) {
    for (HWND below = GetWindow(upper, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        if (below == lower) return true;
    return false;
}

// The user last used the window made first: raising keeps it in front of the later one and active.
TEST_F(DesktopWindows, RaisingKeepsTheStackingAndTheFrontWindowOnTop) {
    HWND usedLast = makeWindow(true);
    HWND behind = makeWindow(true);
    SetWindowPos(usedLast, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(usedLast);
    ASSERT_TRUE(isAbove(usedLast, behind));
    testing_support::LogCapture log{dir.path()};
    bringWindowsToFront(GetCurrentProcessId(), false);
    EXPECT_TRUE(isAbove(usedLast, behind));
    EXPECT_EQ(GetForegroundWindow(), usedLast);
    std::vector<std::string> lines = log.lines();
    auto backRaised = std::find(lines.begin(), lines.end(), "found window " + pointerText(behind));
    auto frontRaised = std::find(lines.begin(), lines.end(), "found window " + pointerText(usedLast));
    ASSERT_NE(backRaised, lines.end());
    ASSERT_NE(frontRaised, lines.end());
    EXPECT_LT(backRaised, frontRaised);
}

TEST_F(DesktopWindows, TheOwnConsoleWindowIsFoundByATemporaryTitleOnce) {
    makeConsole();
    SetConsoleTitleA("zelto console title");
    findOwnConsoleWindow();
    EXPECT_EQ(ownConsoleWindow(), GetConsoleWindow());
    EXPECT_NE(ownConsoleWindow(), nullptr);
    EXPECT_EQ(consoleTitle(), "zelto console title");  // put back after the lookup
    void* found = ownConsoleWindow();
    makeConsole();  // a new console window: the lookup is not made again
    findOwnConsoleWindow();
    EXPECT_EQ(ownConsoleWindow(), found);
}

TEST_F(DesktopWindows, AGuiLauncherNeverLooksForItsConsoleWindow) {
    storeNarrowEntry(107, "1");
    makeConsole();
    findOwnConsoleWindow();
    EXPECT_EQ(ownConsoleWindow(), nullptr);
}

TEST_F(DesktopWindows, WithoutAConsoleTheLookupEndsEmptyForGood) {
    FreeConsole();
    findOwnConsoleWindow();
    EXPECT_EQ(ownConsoleWindow(), nullptr);
    makeConsole();
    findOwnConsoleWindow();
    EXPECT_EQ(ownConsoleWindow(), nullptr);
}

}  // namespace
