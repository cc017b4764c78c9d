package com.tarvelkin.runtime;

import com.zelto.runtime.FirstRunHandler;
import java.util.ServiceLoader;

/** The launcher's first-run hook: runs the application's {@link FirstRunHandler}s. */
public final class FirstRun {
    private FirstRun() {}

    /**
     * Runs every handler the application lists for {@link java.util.ServiceLoader}.
     *
     * @return false when a handler stops the launch; true otherwise (also with no handler)
     */
    public static boolean firstRun() {
        for (FirstRunHandler handler : ServiceLoader.load(FirstRunHandler.class, ClassLoader.getSystemClassLoader()))
            if (!handler.firstRun()) return false;
        return true;
    }
}
