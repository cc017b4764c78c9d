package com.zelto.runtime;

import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.file.Path;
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
     * Sets up the launcher features and calls the application's main method.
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
        String commFile = System.getProperty("zelto.processCommFile");
        if (commFile != null && !commFile.isEmpty())
            HandOverWatcher.start(Paths.get(commFile), LaunchState.DISPATCHER);
        holdTempDirectory(LaunchState.property("zelto.tempDir"));
        Method main = MainClass.find(args[1]);
        MainClass.invoke(main, Arrays.copyOfRange(args, LEADING, args.length));
    }

    /**
     * Locks this start's temporary directory and removes the earlier ones, on a daemon
     * thread so that none of it delays main: a directory without a lock file is kept
     * for a day, so no other start takes this one away meanwhile. The end of the
     * process waits for that thread, so it is never cut short, then removes the
     * directory when the lock was taken.
     */
    private static void holdTempDirectory(String directory) {
        if (directory.isEmpty()) return;
        final TempDirectoryKeeper keeper = new TempDirectoryKeeper(directory);
        final Thread worker = new Thread(keeper, "zelto-temp-cleanup");
        worker.setDaemon(true);
        worker.start();
        Runtime.getRuntime().addShutdownHook(new Thread(new Runnable() {
            @Override
            public void run() {
                try {
                    worker.join();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                keeper.removeOwn();
            }
        }, "zelto-temp-directory"));
    }

    private static final class TempDirectoryKeeper implements Runnable {
        private final String directory;
        private volatile LauncherTempDirectories held;

        TempDirectoryKeeper(String directory) {
            this.directory = directory;
        }

        @Override
        public void run() {
            Path own = Paths.get(directory);
            try {
                held = LauncherTempDirectories.hold(own);
            } catch (IOException | RuntimeException e) {
                // Without a lock, removing earlier directories could not be told apart from removing live ones.
                return;
            }
            LauncherTempDirectories.removeEarlier(own, System.currentTimeMillis());
        }

        void removeOwn() {
            if (held != null) held.removeOwn();
        }
    }
}
