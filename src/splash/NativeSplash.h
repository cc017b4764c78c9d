// The native splash window: its own thread with a message loop and a 100 ms timer that ends the splash when the
// window was hidden, when the application shows a window (auto-off) or when the Java controller asks for it.
#pragma once

// Starts the splash thread with the show command and returns at once.
void startNativeSplash(int showCommand);
// Hides the window (or, before any start, makes sure none appears) and lets the application's windows have the
// foreground.
void hideNativeSplash();
