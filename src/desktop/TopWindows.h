// The visible top-level windows of a process: counting them and raising them.
#pragma once

#include <cstdint>

// Visible top-level windows of the process, without this process's own console window.
int32_t countVisibleWindows(uint32_t processId);
// Brings every visible top-level window of the process to the foreground, the
// back-most first, so that they keep their stacking order and the front one ends
// on top; minimised ones are restored first when `restoreIconic`.
void bringWindowsToFront(uint32_t processId, bool restoreIconic);
