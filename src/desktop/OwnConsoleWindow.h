// The window of the process's own console, found once by a temporary title so
// that it is never counted as a window of the application.
#pragma once

// Looks the window up the first time it is called; later calls do nothing.
void findOwnConsoleWindow();
// The window found, or null (also before the lookup).
void* ownConsoleWindow();
