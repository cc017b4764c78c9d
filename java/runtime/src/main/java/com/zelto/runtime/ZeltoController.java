package com.zelto.runtime;

/**
 * The launcher's view of the splash requests: its splash thread polls
 * {@link #getAction()} and, when told of a new text, fetches it with {@link #getText()}.
 * Applications use {@link Zelto#setSplashText(String)} and {@link Zelto#hideSplash()}.
 */
public final class ZeltoController {
    private static final SplashState STATE = new SplashState();

    private ZeltoController() {}

    /**
     * What the splash should do next.
     *
     * @return 0: nothing new; 1: hide the splash; 2: a new status text is ready; 3 (once): the application's main
     *     is over (the launcher then closes the splash when it closes automatically, or else once the application
     *     shows its first window)
     */
    public static int getAction() {
        return STATE.action();
    }

    /**
     * The new status text.
     *
     * @return the text announced by the last action 2
     */
    public static String getText() {
        return STATE.text();
    }

    static SplashState state() {
        return STATE;
    }
}
