package com.zelto.runtime;

/**
 * What an application started by a Zelto launcher can ask of it.
 *
 * <pre>{@code
 * public static void main(String[] args) {
 *     Zelto.addStartupListener(new StartupListener() {
 *         public void startupPerformed(String[] arguments) {
 *             System.out.println("Started again with " + java.util.Arrays.toString(arguments));
 *         }
 *     });
 *     Zelto.setSplashText("Loading the documents...");
 *     // ... build the window ...
 *     Zelto.hideSplash();
 * }
 * }</pre>
 *
 * <p>Every method is safe to call from any thread, and also when the application
 * was not started by a launcher (then the splash calls do nothing, and no later
 * start hands anything over).
 *
 * <p>What an application may rely on:
 * <ul>
 * <li>During the first run of a suite launcher the library is set up before any
 * {@link FirstRunHandler} runs: {@link #isLauncherStart()} is true, output is redirected
 * as configured, later starts are watched for, and the splash takes texts.</li>
 * <li>At exit, the launcher temp directory ({@link #launcherTempDirectory()}) and every
 * bundled archive stay until the VM is over: shutdown hooks may load classes from any
 * bundled archive and read bundled files, whether the application ends by returning
 * from main, by an exception, by {@link System#exit(int)} from any thread or by a signal
 * the VM handles. The launcher removes the directory itself once the VM has ended.
 * ({@link Runtime#halt(int)} skips the shutdown hooks but still ends the VM so that the directory
 * goes; only a kill leaves it to the clean-up of a later start.)</li>
 * <li>The splash never keeps the process alive: it closes at the latest when the VM ends.</li>
 * <li>The {@code zelto.*} system properties are the launcher's: one given by hand as a VM
 * option is left out by the launcher (with a line in its log).</li>
 * </ul>
 */
public final class Zelto {
    private Zelto() {}

    /**
     * Registers a listener for later starts in single-instance mode: each start of the
     * launcher while this application runs hands its arguments over instead of starting
     * a second copy. Arguments that arrived before the first listener was registered
     * are delivered to it, in order. All listeners are called on one daemon thread, in
     * the order the starts arrived, exactly once for each start, with the arguments the
     * later start's main would have got (see {@link StartupListener}). Once this VM has
     * begun to end, later starts are no longer handed over: they start the application
     * anew when this process has ended.
     *
     * @param listener receives the arguments of each later start
     */
    public static void addStartupListener(StartupListener listener) {
        LaunchState.DISPATCHER.addListener(listener);
    }

    /**
     * Removes a listener registered with {@link #addStartupListener(StartupListener)}.
     *
     * @param listener the listener to remove; nothing happens when it is not registered
     */
    public static void removeStartupListener(StartupListener listener) {
        LaunchState.DISPATCHER.removeListener(listener);
    }

    /**
     * Shows a new status text in the launcher's splash window.
     *
     * @param text the status text; null shows none
     */
    public static void setSplashText(String text) {
        ZeltoController.state().setText(text);
    }

    /**
     * Closes the launcher's splash window. Without it the splash closes when the application shows a window
     * ({@code splash.auto.off = 1}, also when main returns or throws), or, with {@code splash.auto.off = 0}, once
     * the application shows its first window after main returned; in any case when the VM ends.
     */
    public static void hideSplash() {
        ZeltoController.state().hide();
    }

    /**
     * Tells whether a Zelto launcher started this application.
     *
     * @return true when the launcher's entry class ran in this process
     */
    public static boolean isLauncherStart() {
        return LaunchState.launcherStart();
    }

    /**
     * The launcher's own file.
     *
     * @return its full path; empty when no launcher started the application
     */
    public static String launcherPath() {
        return LaunchState.property("zelto.moduleName");
    }

    /**
     * The command name the launcher was started with (its first command-line word).
     *
     * @return the name; empty when no launcher started the application
     */
    public static String commandName() {
        return LaunchState.commandName();
    }

    /**
     * Tells whether the application runs in single-instance mode: later starts of its
     * launcher hand their arguments over to this process instead of starting another
     * (see {@link #addStartupListener(StartupListener)}).
     *
     * @return true when the launcher started this process as the single instance
     */
    public static boolean isSingleInstance() {
        return !LaunchState.property("zelto.processCommFile").isEmpty();
    }

    /**
     * The first-run marker of a suite launcher (flavour {@code i}): the file
     * {@code .tarvelkin/firstrun} in the installation directory ({@code install.dir}).
     * While it exists, the library runs the application's {@link FirstRunHandler}s
     * before main, once it is set up; once every handler returned true it is removed, so later starts
     * skip them. A handler may use its folder for state of its own, or create the file
     * again to have the first run repeated at the next start.
     *
     * @return its full path; empty when the launcher is not a suite launcher or no launcher started the application
     */
    public static String firstRunMarker() {
        return LaunchState.property("zelto.firstRunMarker");
    }

    /**
     * The directory the launcher extracted its included files to. It belongs to this
     * start alone and is removed by the launcher once the VM has ended, after every
     * shutdown hook (so hooks may still use it), so keep nothing in it that should
     * outlive the process. The file {@code zelto.lock} in it is the launcher's own: the
     * launcher holds it locked while the process runs and records its process in it,
     * which tells later starts that the directory is in use; leave it alone.
     *
     * @return its path; empty when there is none
     */
    public static String launcherTempDirectory() {
        return LaunchState.property("zelto.tempDir");
    }

    /**
     * The user's own VM options for this application, read afresh from the file the
     * launcher reads after its installed options file ({@code $XDG_CONFIG_HOME/<app>/<launcher>.vmoptions} on
     * Linux, {@code %APPDATA%\<app>\<launcher>.vmoptions} on Windows; {@code <app>} is {@code app.id}, else the
     * main class). Change it and {@link UserVmOptions#save()} it; the next start uses it.
     *
     * @return the options; when no launcher started the application they cannot be saved
     * @throws java.io.IOException when the file exists but cannot be read
     */
    public static UserVmOptions userVmOptions() throws java.io.IOException {
        return UserVmOptions.load(LaunchState.property("zelto.userVmOptions"));
    }

    /**
     * Ends the application normally and has the launcher start it again: {@code System.exit(0)} runs the
     * shutdown hooks, the VM ends, the launcher removes its temp directory and, once this process has ended (its
     * single-instance lock released too), starts its own executable again as a new process, with the same
     * arguments and working directory. Options saved with {@link UserVmOptions#save()} before the call, a new
     * {@code -Xmx} among them, apply to the new start.
     *
     * <p>To guard against a loop, a start that was itself a restart ({@link #isRestart()}) and asks again within
     * 10 seconds of its own start is not restarted: it just ends (the launcher's log says so). A restart whose start
     * fails (its VM cannot be created, say for an option the VM refuses) asks for nothing, so it is not repeated.
     *
     * <p>Do not call it from a shutdown hook (there {@code System.exit} would wait for the hooks for ever): use
     * {@link #requestRestart()}.
     *
     * @throws IllegalStateException when no launcher that can start the application again started it (nothing
     *     ends then)
     * @throws java.io.UncheckedIOException when the request cannot be made (nothing ends then)
     */
    public static void restart() {
        Restart.request();
        System.exit(0);
    }

    /**
     * Saves the user's VM options, then restarts as {@link #restart()} does, so that the new start uses them:
     * {@code Zelto.restart(options)} after {@code options.set("-Xmx", "4g")} brings the application back with a
     * 4 GB heap.
     *
     * @param options the options to save, usually from {@link #userVmOptions()}
     * @throws java.io.IOException when they cannot be saved (nothing ends then)
     * @throws IllegalStateException when no launcher that can start the application again started it (nothing is
     *     saved and nothing ends then)
     */
    public static void restart(UserVmOptions options) throws java.io.IOException {
        Restart.request(options);
        System.exit(0);
    }

    /**
     * Asks for a restart without ending anything: when the VM ends later, however it ends normally (main returns
     * and the last non-daemon thread is over, or {@code System.exit} from any thread, also from a shutdown hook),
     * the launcher starts the application again as {@link #restart()} describes. An application that closes its
     * windows and returns from main uses this.
     *
     * @throws IllegalStateException when no launcher that can start the application again started it
     * @throws java.io.UncheckedIOException when the request cannot be made
     */
    public static void requestRestart() {
        Restart.request();
    }

    /**
     * Takes back a request made by {@link #requestRestart()}.
     *
     * @throws java.io.IOException when the request cannot be removed
     */
    public static void cancelRestart() throws java.io.IOException {
        Restart.cancel();
    }

    /**
     * Tells whether the launcher can start this application again ({@link #restart()}).
     *
     * @return false when no launcher started it, or its launcher has no temp directory (it includes no files)
     */
    public static boolean canRestart() {
        return Restart.possible();
    }

    /**
     * Tells whether this start is a restart that an earlier process of the application asked for.
     *
     * @return true in the start that {@link #restart()} (or {@link #requestRestart()}) made
     */
    public static boolean isRestart() {
        return Restart.isRestart();
    }
}
