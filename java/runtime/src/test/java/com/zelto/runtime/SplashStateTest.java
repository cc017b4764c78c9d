package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class SplashStateTest {
    @Test
    void eachNewTextIsAnnouncedOnceAndThenGiven() {
        SplashState state = new SplashState();
        assertEquals(SplashState.NOTHING, state.action());
        state.setText("Loading");
        assertEquals(SplashState.NEW_TEXT, state.action());
        assertEquals("Loading", state.text());
        assertEquals(SplashState.NOTHING, state.action());
        assertEquals("Loading", state.text());
    }

    @Test
    void theTextGivenIsTheOneAnnouncedEvenWhenANewerOneFollows() {
        SplashState state = new SplashState();
        state.setText("first");
        state.setText("second");
        assertEquals(SplashState.NEW_TEXT, state.action());
        state.setText("third");
        assertEquals("second", state.text());
        assertEquals(SplashState.NEW_TEXT, state.action());
        assertEquals("third", state.text());
    }

    @Test
    void hidingWinsOverTextsAndStays() {
        SplashState state = new SplashState();
        state.setText("before");
        state.hide();
        assertEquals(SplashState.HIDE, state.action());
        state.setText("after");
        assertEquals(SplashState.HIDE, state.action());
        assertEquals(SplashState.HIDE, state.action());
    }

    @Test
    void noTextAndNullAreEmpty() {
        SplashState state = new SplashState();
        assertEquals("", state.text());
        state.setText(null);
        assertEquals(SplashState.NEW_TEXT, state.action());
        assertEquals("", state.text());
    }

    // The launcher learns once that main is over, after any text still to show; a hide wins.
    @Test
    void theEndOfMainIsToldOnceAfterAPendingText() {
        SplashState state = new SplashState();
        state.setText("last words");
        state.mainOver();
        assertEquals(SplashState.NEW_TEXT, state.action());
        assertEquals(SplashState.MAIN_OVER, state.action());
        assertEquals(SplashState.NOTHING, state.action());
        state.hide();
        assertEquals(SplashState.HIDE, state.action());
    }
}
