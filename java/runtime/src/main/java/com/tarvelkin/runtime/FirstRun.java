package com.tarvelkin.runtime;

import com.zelto.runtime.FirstRunHandler;

/**
 * The launcher's first-run hook. A suite launcher (flavour {@code i}) calls it before
 * main while its first-run marker exists; see {@link FirstRunHandler}.
 */
public final class FirstRun {
    private FirstRun() {}

    /**
     * Lets the launch go on. The application's handlers do not run here, where nothing of the
     * library is set up yet, but at the start of {@link com.zelto.runtime.WinLauncher#main(String[])},
     * with output redirected and {@link com.zelto.runtime.Zelto#isLauncherStart()} true; a handler that
     * stops the launch ends it there, without main.
     *
     * @return true
     */
    public static boolean firstRun() {
        return true;
    }
}
