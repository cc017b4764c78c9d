package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvelkin.runtime.FirstRun;
import java.util.Collections;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

class FirstRunTest {
    @AfterEach
    void reset() {
        RecordingFirstRunHandler.answer = true;
        synchronized (RecordingFirstRunHandler.CALLS) {
            RecordingFirstRunHandler.CALLS.clear();
        }
    }

    @Test
    void aListedHandlerRunsAndItsTrueLetsTheLaunchGoOn() {
        assertTrue(FirstRun.firstRun());
        assertEquals(Collections.singletonList("firstRun"), RecordingFirstRunHandler.CALLS);
    }

    @Test
    void aHandlerAnsweringFalseStopsTheLaunch() {
        RecordingFirstRunHandler.answer = false;
        assertFalse(FirstRun.firstRun());
        assertEquals(Collections.singletonList("firstRun"), RecordingFirstRunHandler.CALLS);
    }
}
