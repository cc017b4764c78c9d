// The single entry point of the splash subsystem.
#pragma once

// Non-zero: start the splash (the native window with that show command, or the Java runtime's splash library when
// key 10123 is set); 0: hide the native window or close the library splash.
void splashControl(int showCommand);

// Makes every message hide the splash first, so that no message hides behind it.
void hideSplashBeforeMessages();
