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
     * order the starts handed over.
     *
     * @param arguments the later start's arguments, as its command line gave them
     */
    void startupPerformed(String[] arguments);
}
