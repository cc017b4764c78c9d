package com.zelto.runtime;

/**
 * Work an application does on its first run after installation. Only a suite launcher
 * (flavour {@code i}, {@code flavour = i}) runs handlers: before main, with the library set
 * up ({@link Zelto#isLauncherStart()} true, output redirected, the splash up), while its first-run
 * marker {@code .tarvelkin/firstrun} exists in the installation directory (the installer
 * creates it; {@link Zelto#firstRunMarker()} gives its path). When every handler returned
 * true the marker is removed and later starts go straight to main; when one returns false
 * (or throws) the launch ends without main and the marker stays, so the next start runs the
 * handlers again; the splash closes and the process ends with exit code 0. A marker this user may not remove (an installation for all users) stays
 * too, with one line on standard error: handlers should then be safe to run again.
 *
 * <p>Implementations are found with {@link java.util.ServiceLoader}: list them in
 * {@code META-INF/services/com.zelto.runtime.FirstRunHandler}.
 */
public interface FirstRunHandler {
    /**
     * Does the first-run work.
     *
     * @return false to stop the launch, true to go on
     */
    boolean firstRun();
}
