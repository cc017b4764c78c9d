package com.zelto.runtime;

/**
 * Receives the arguments of each later start of the application that handed
 * them over to this running one (single-instance mode).
 *
 * @see Zelto#addStartupListener(StartupListener)
 */
public interface StartupListener {
    /**
     * Called on the library's delivery thread, once for each later start, in the
     * order the starts handed over, unless {@link #startupPerformed(String[], String)}
     * is overridden.
     *
     * @param arguments the later start's arguments, as its command line gave them
     */
    void startupPerformed(String[] arguments);

    /**
     * Called on the library's delivery thread, once for each later start, in the
     * order the starts handed over. Override it to resolve relative paths among the
     * arguments against the directory the later start was run from; by default it
     * calls {@link #startupPerformed(String[])}.
     *
     * @param arguments the later start's arguments, as its command line gave them
     * @param workingDirectory the later start's working directory; null when its
     *     launcher did not hand it over
     */
    default void startupPerformed(String[] arguments, String workingDirectory) {
        startupPerformed(arguments);
    }
}
