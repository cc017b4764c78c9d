package com.tarvelkin.runtime;

import com.zelto.runtime.FirstRunHandler;
import com.zelto.runtime.Zelto;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Paths;
import java.util.ServiceLoader;

/**
 * The launcher's first-run hook. A suite launcher (flavour {@code i}) calls it before
 * main while its first-run marker exists; see {@link FirstRunHandler}.
 */
public final class FirstRun {
    private FirstRun() {}

    /**
     * Runs every handler the application lists for {@link java.util.ServiceLoader}, in the
     * order listed. When every one returned true the first-run marker
     * ({@link Zelto#firstRunMarker()}) is removed, so that later starts do not run them again.
     *
     * @return false when a handler stops the launch (the marker stays); true otherwise (also with no handler)
     */
    public static boolean firstRun() {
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
