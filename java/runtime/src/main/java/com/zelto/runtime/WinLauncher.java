package com.zelto.runtime;

import java.lang.reflect.Method;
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
        TempDirectoryCleanup.start(LaunchState.property("zelto.tempDir"));
        try {
            Method main = MainClass.find(args[1]);
            MainClass.invoke(main, Arrays.copyOfRange(args, LEADING, args.length));
        } finally {
            // The launcher's splash thread keeps the VM alive while it polls; once main is over
            // nobody else would tell it to stop, and the process would never end.
            Zelto.hideSplash();
        }
    }
}
