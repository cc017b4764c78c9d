package com.zelto.runtime;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Paths;
import java.util.ServiceLoader;

/**
 * The application's first-run handlers. They run inside {@link WinLauncher#main(String[])} once the
 * library is set up (output redirected, {@link Zelto#isLauncherStart()} true, hand-overs watched),
 * before the application's main.
 */
final class FirstRunHandlers {
    private FirstRunHandlers() {}

    /** Whether a suite launcher named a first-run marker and it is there: the handlers are due. */
    static boolean due() {
        String marker = Zelto.firstRunMarker();
        try {
            return !marker.isEmpty() && Files.exists(Paths.get(marker));
        } catch (InvalidPathException | SecurityException e) {
            return false;
        }
    }

    /**
     * Runs every handler the application lists for {@link ServiceLoader}, in the order listed. When
     * every one returned true the first-run marker is removed, so that later starts do not run them again.
     *
     * @return false when a handler stops the launch (the marker stays); true otherwise (also with no handler)
     */
    static boolean run() {
        for (FirstRunHandler handler : ServiceLoader.load(FirstRunHandler.class, ClassLoader.getSystemClassLoader()))
            if (!handler.firstRun()) return false;
        removeMarker(Zelto.firstRunMarker());
        return true;
    }

    // A marker that cannot be removed (an installation directory this user may not write) leaves the
    // handlers to run again at the next start: one line on standard error says so.
    private static void removeMarker(String marker) {
        if (marker.isEmpty()) return;
        try {
            Files.deleteIfExists(Paths.get(marker));  // a link goes itself, never the file it points to
        } catch (IOException | InvalidPathException | SecurityException e) {
            System.err.println("Zelto: the first-run marker " + marker + " could not be removed (" + e
                    + "): the first-run handlers will run again at the next start");
            System.err.flush();
        }
    }
}
