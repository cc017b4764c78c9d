package com.example.demo;

/** The demo application: shows its arguments and that it runs inside the launcher. */
public final class Main {
    private Main() {}

    public static void main(String[] args) {
        System.out.println("Hello from the demo application, started by " + System.getProperty("zelto.moduleName"));
        System.out.println("Java " + System.getProperty("java.version") + " in process "
                + ProcessHandle.current().pid() + " (" + ProcessHandle.current().info().command().orElse("?") + ")");
        System.out.println("Extracted to " + System.getProperty("zelto.tempDir"));
        for (int i = 0; i < args.length; i++) System.out.println("argument " + i + ": " + args[i]);
    }
}
