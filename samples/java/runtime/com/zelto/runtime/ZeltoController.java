package com.zelto.runtime;

/** Splash control for the launcher: this runtime never changes the splash. */
public final class ZeltoController {
    private ZeltoController() {}

    public static int getAction() {
        return 0;
    }

    public static String getText() {
        return null;
    }
}
