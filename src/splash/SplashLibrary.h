// The Java runtime's own splash library showing the launcher's splash image, instead of the native window.
#pragma once

// Loads the library of the chosen runtime and hands it the image; every failure is logged and the start goes on.
void startLibrarySplash();
// Takes the library's splash down (again on every call after a successful start).
void closeLibrarySplash();
