package com.zelto.runtime;

/**
 * What the application asked of the launcher's splash window, read by the
 * launcher through {@link ZeltoController}.
 */
final class SplashState {
    static final int NOTHING = 0;
    static final int HIDE = 1;
    static final int NEW_TEXT = 2;

    private String latestText;
    private boolean textFresh;
    private boolean hidden;
    private String deliveredText;

    synchronized void setText(String text) {
        latestText = text == null ? "" : text;
        textFresh = true;
    }

    synchronized void hide() {
        hidden = true;
    }

    /** HIDE once hidden; NEW_TEXT once for each new text (then {@link #text()} gives it); else NOTHING. */
    synchronized int action() {
        if (hidden) return HIDE;
        if (!textFresh) return NOTHING;
        textFresh = false;
        deliveredText = latestText;
        return NEW_TEXT;
    }

    /** The text that the last NEW_TEXT announced. */
    synchronized String text() {
        return deliveredText == null ? "" : deliveredText;
    }
}
