// The visible top-level windows of a process: counting them and raising them.
#pragma once

#include <cstdint>

// Visible top-level windows of the process, without this process's own console window.
int32_t countVisibleWindows(uint32_t processId);
// Brings every visible top-level window of the process to the foreground, in
// enumeration order; minimised ones are restored first when `restoreIconic`.
void bringWindowsToFront(uint32_t processId, bool restoreIconic);
