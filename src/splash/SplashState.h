// The state both kinds of splash share: whether a splash was started, and the native window. A hide request and the
// window's creation on the splash thread meet here under one lock, so a hide that comes while the window is being
// created is never lost.
#pragma once

// True once a splash was started, or once a hide came before any start.
bool splashStarted();
void markSplashStarted();

// The splash thread's right to create the window: false when a splash was already started or a hide came first.
bool claimSplashWindow();
// Records the created window; false when a hide came after the claim (the window must then stay hidden).
bool publishSplashWindow(void* window);
// True once a hide request found the splash started.
bool splashHideRequested();

// A hide request: false when no splash had been started (none will be any more). Otherwise true, with the window to
// hide in `window` (null while it is still being created).
bool requestSplashHide(void*& window);
