package com.zelto.runtime;

import java.lang.reflect.Method;
import java.util.Arrays;

/**
 * A minimal Java side for launchers: the launcher calls this class's main with
 * five leading arguments (windowed flag, main class name, two paths, a flag),
 * then the command's own name, then the application's arguments. This class
 * starts the named main class with the application's arguments.
 */
public final class WinLauncher {
    private static final int LEADING = 5;

    private WinLauncher() {}

    public static void main(String[] args) throws Exception {
        if (args.length <= LEADING) throw new IllegalArgumentException("launcher arguments missing");
        String mainClass = args[1].replace('/', '.');
        String[] applicationArgs = Arrays.copyOfRange(args, LEADING + 1, args.length);
        Method main = Class.forName(mainClass).getMethod("main", String[].class);
        main.invoke(null, (Object) applicationArgs);
    }
}
