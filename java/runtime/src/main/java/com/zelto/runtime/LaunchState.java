package com.zelto.runtime;

/** What this process learned from the launcher at start, and the parts of the library it runs. */
final class LaunchState {
    static final StartupDispatcher DISPATCHER = new StartupDispatcher();
    private static volatile boolean launcherStart;
    private static volatile String commandName = "";

    private LaunchState() {}

    static void started(String command) {
        commandName = command == null ? "" : command;
        launcherStart = true;
    }

    static boolean launcherStart() {
        return launcherStart;
    }

    static String commandName() {
        return commandName;
    }

    static String property(String name) {
        String value = System.getProperty(name);
        return value == null ? "" : value;
    }
}
