package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvelkin.runtime.FirstRun;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collections;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class FirstRunTest {
    @TempDir
    Path installation;

    @AfterEach
    void reset() {
        RecordingFirstRunHandler.answer = true;
        synchronized (RecordingFirstRunHandler.CALLS) {
            RecordingFirstRunHandler.CALLS.clear();
        }
        System.clearProperty("zelto.firstRunMarker");
    }

    private Path marker() throws IOException {
        Path marker = installation.resolve(".tarvelkin").resolve("firstrun");
        Files.createDirectories(marker.getParent());
        Files.write(marker, new byte[0]);
        System.setProperty("zelto.firstRunMarker", marker.toString());
        return marker;
    }

    // The launcher's hook comes before the library is set up: the handlers wait for WinLauncher.main.
    @Test
    void theLaunchersHookRunsNoHandler() throws IOException {
        Path marker = marker();
        assertTrue(FirstRun.firstRun());
        assertEquals(Collections.emptyList(), RecordingFirstRunHandler.CALLS);
        assertTrue(Files.exists(marker));
        assertTrue(FirstRunHandlers.due());
        Files.delete(marker);
        assertFalse(FirstRunHandlers.due());
    }

    @Test
    void aListedHandlerRunsAndItsTrueLetsTheLaunchGoOn() {
        assertTrue(FirstRunHandlers.run());
        assertEquals(Collections.singletonList("firstRun"), RecordingFirstRunHandler.CALLS);
    }

    @Test
    void aHandlerAnsweringFalseStopsTheLaunch() {
        RecordingFirstRunHandler.answer = false;
        assertFalse(FirstRunHandlers.run());
        assertEquals(Collections.singletonList("firstRun"), RecordingFirstRunHandler.CALLS);
    }

    @Test
    void handlersFindTheMarkerWhichGoesOnceEveryHandlerSaidTrue() throws IOException {
        Path marker = marker();
        assertEquals(marker.toString(), Zelto.firstRunMarker());
        assertTrue(FirstRunHandlers.run());
        assertFalse(Files.exists(marker));
        assertTrue(Files.isDirectory(marker.getParent()));
    }

    @Test
    void aHandlerAnsweringFalseKeepsTheMarkerForTheNextStart() throws IOException {
        Path marker = marker();
        RecordingFirstRunHandler.answer = false;
        assertFalse(FirstRunHandlers.run());
        assertTrue(Files.exists(marker));
    }

    @Test
    void aHandlerThatThrowsKeepsTheMarker() throws IOException {
        Path marker = marker();
        RecordingFirstRunHandler.failure = new IllegalStateException("first run failed");
        try {
            assertThrows(IllegalStateException.class, FirstRunHandlers::run);  // WinLauncher prints it, no main
        } finally {
            RecordingFirstRunHandler.failure = null;
        }
        assertTrue(Files.exists(marker));
    }

    @Test
    void aLinkAsMarkerGoesItselfAndLeavesItsTarget() throws IOException {
        Path target = Files.write(installation.resolve("target.txt"), "kept".getBytes(StandardCharsets.UTF_8));
        Path marker = marker();
        Files.delete(marker);
        Files.createSymbolicLink(marker, target);
        assertTrue(FirstRunHandlers.run());
        assertFalse(Files.exists(marker, java.nio.file.LinkOption.NOFOLLOW_LINKS));
        assertEquals("kept", new String(Files.readAllBytes(target), StandardCharsets.UTF_8));
    }

    @Test
    void aMarkerThatCannotBeRemovedLetsTheLaunchGoOnWithOneWarning() throws IOException {
        Path marker = marker();
        Files.delete(marker);
        Files.createDirectories(marker.resolve("busy"));  // a directory with content cannot be deleted
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        PrintStream saved = System.err;
        System.setErr(new PrintStream(err, true, "UTF-8"));
        try {
            assertTrue(FirstRunHandlers.run());
        } finally {
            System.setErr(saved);
        }
        assertTrue(Files.exists(marker));
        String warning = new String(err.toByteArray(), StandardCharsets.UTF_8);
        assertTrue(warning.startsWith("Zelto: the first-run marker " + marker + " could not be removed ("), warning);
        assertTrue(warning.endsWith("the first-run handlers will run again at the next start"
                + System.lineSeparator()), warning);
        assertEquals(1, warning.split(System.lineSeparator()).length, warning);
    }

    @Test
    void withoutALauncherNothingIsRemoved() throws IOException {
        Path marker = marker();
        System.clearProperty("zelto.firstRunMarker");
        assertEquals("", Zelto.firstRunMarker());
        assertTrue(FirstRunHandlers.run());
        assertTrue(Files.exists(marker));
    }
}
