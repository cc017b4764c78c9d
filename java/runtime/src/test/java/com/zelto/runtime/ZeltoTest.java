package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

class ZeltoTest {
    // The launcher names a hand-over file only in single-instance mode.
    @Test
    void singleInstanceModeIsTheHandOverFilesPresence() {
        assertFalse(Zelto.isSingleInstance());
        System.setProperty("zelto.processCommFile", "/tmp/zto_p1.tmp");
        try {
            assertTrue(Zelto.isSingleInstance());
        } finally {
            System.clearProperty("zelto.processCommFile");
        }
    }
}
