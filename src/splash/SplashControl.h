// The single entry point of the splash subsystem.
#pragma once

enum class SplashCommand {
    Start,  // the native window with the given show value, or the Java runtime's splash library when configured
    Hide,   // hide the native window or close the library splash
};

// The command for the entry point's show value: a start shown hidden hides the splash instead.
SplashCommand splashCommandFor(int showWindow);

void splashControl(SplashCommand command, int showWindow = 0);

// Makes every message hide the splash first, so that no message hides behind it.
void hideSplashBeforeMessages();
