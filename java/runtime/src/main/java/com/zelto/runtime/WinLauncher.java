package com.zelto.runtime;

import java.nio.file.Paths;
import java.util.Arrays;

/**
 * The class the launcher starts. Its arguments: whether the application is windowed,
 * the application's main class, the file for standard output, the file for standard
 * error, whether to append to them, the launcher's command name, and then the
 * application's own arguments.
 */
public final class WinLauncher {
    private static final int LEADING = 6;

    private WinLauncher() {}

    /**
     * Sets up the launcher features, runs the application's first-run handlers when a suite
     * launcher's first run is due (see {@link FirstRunHandler}), and calls the application's main
     * method unless a handler stopped the launch.
     *
     * @param args the six leading arguments and the application's arguments
     * @throws Throwable whatever the application's main method throws, unchanged
     */
    public static void main(String[] args) throws Throwable {
        if (args == null || args.length < LEADING)
            throw new IllegalArgumentException("The launcher must pass at least six arguments: windowed (true/false), "
                    + "main class, standard output file, standard error file, append (true/false), command name; got "
                    + (args == null ? 0 : args.length));
        OutputRedirection.Targets redirected = OutputRedirection.apply(args[2], args[3], "true".equals(args[4]));
        ConsoleEncoding.apply(System.getProperty("zelto.consoleCodepage"), redirected.out != null,
                redirected.err != null);
        LaunchState.started(args[5]);
        String handOverFile = System.getProperty("zelto.processCommFile");
        if (handOverFile != null && !handOverFile.isEmpty())
            HandOverWatcher.start(Paths.get(handOverFile), LaunchState.DISPATCHER);
        TempDirectoryCleanup.start(LaunchState.property("zelto.tempDir"));
        try {
            if (FirstRunHandlers.due() && !firstRunGoesOn()) return;
            MainClass.find(args[1]).invoke(Arrays.copyOfRange(args, LEADING, args.length));
        } finally {
            // The launcher closes the splash now when it closes automatically, else once the application shows
            // its first window; the application may hide it before, and the VM's end always does.
            ZeltoController.state().mainOver();
        }
    }

    // A handler that throws stops the launch as one that answers false does: the start ends without main.
    private static boolean firstRunGoesOn() {
        try {
            return FirstRunHandlers.run();
        } catch (RuntimeException | LinkageError e) {
            System.err.println("The first run was stopped by an exception: " + e);
            e.printStackTrace();
            System.err.flush();
            return false;
        }
    }
}
