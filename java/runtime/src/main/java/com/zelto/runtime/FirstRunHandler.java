package com.zelto.runtime;

/**
 * Work an application does on its first run after installation. Implementations are
 * found with {@link java.util.ServiceLoader}: list them in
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
