package com.zelto.runtime;

/**
 * Receives the arguments of each later start of the application that handed
 * them over to this running one (single-instance mode).
 *
 * <p>What a listener may rely on: the arguments are exactly those the later start's
 * {@code main} would have got after the configured application arguments, which are
 * not repeated (every character kept, line feeds, quotes of both kinds and empty
 * arguments included; {@code -J} switches that the launcher turns into VM options
 * left out). A later start that ends with exit code 0 was taken by this process; one
 * that could not be delivered ends with exit code 1 and a message. Once this VM has
 * begun to end, later starts are no longer taken: they start the application anew
 * when this process has ended.
 *
 * @see Zelto#addStartupListener(StartupListener)
 */
public interface StartupListener {
    /**
     * Called on the library's delivery thread, once for each later start, in the
     * order the starts handed over, unless {@link #startupPerformed(String[], String)}
     * is overridden.
     *
     * @param arguments the later start's arguments, as its main would get them
     */
    void startupPerformed(String[] arguments);

    /**
     * Called on the library's delivery thread, once for each later start, in the
     * order the starts handed over. Override it to resolve relative paths among the
     * arguments against the directory the later start was run from; by default it
     * calls {@link #startupPerformed(String[])}.
     *
     * @param arguments the later start's arguments, as its main would get them
     * @param workingDirectory the later start's working directory, exactly (no argument
     *     can change it); null when its launcher did not hand it over
     */
    default void startupPerformed(String[] arguments, String workingDirectory) {
        startupPerformed(arguments);
    }
}
