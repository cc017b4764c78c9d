package com.zelto.runtime;

/**
 * What the application asked of the launcher's splash window, read by the
 * launcher through {@link ZeltoController}.
 */
final class SplashState {
    static final int NOTHING = 0;
    static final int HIDE = 1;
    static final int NEW_TEXT = 2;
    static final int MAIN_OVER = 3;

    private String latestText;
    private boolean textFresh;
    private boolean hidden;
    private String deliveredText;
    private boolean mainOver;
    private boolean mainOverTold;

    synchronized void setText(String text) {
        latestText = text == null ? "" : text;
        textFresh = true;
    }

    synchronized void hide() {
        hidden = true;
    }

    synchronized void mainOver() {
        mainOver = true;
    }

    /**
     * HIDE once hidden; NEW_TEXT once for each new text (then {@link #text()} gives it); MAIN_OVER once after the
     * application's main is over; else NOTHING.
     */
    synchronized int action() {
        if (hidden) return HIDE;
        if (textFresh) {
            textFresh = false;
            deliveredText = latestText;
            return NEW_TEXT;
        }
        if (mainOver && !mainOverTold) {
            mainOverTold = true;
            return MAIN_OVER;
        }
        return NOTHING;
    }

    /** The text that the last NEW_TEXT announced. */
    synchronized String text() {
        return deliveredText == null ? "" : deliveredText;
    }
}
