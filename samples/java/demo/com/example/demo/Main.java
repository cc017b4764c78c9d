package com.example.demo;

import com.zelto.runtime.StartupListener;
import com.zelto.runtime.Zelto;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The demo application: an ordinary main class. It shows its arguments and the
 * launcher facts, sets the splash text, and waits for one later start of the
 * launcher to hand its arguments over (single-instance mode), then ends. With the
 * argument {@code --memory-settings} it shows a settings dialog that changes the heap
 * and restarts instead ({@link MemorySettings}).
 */
public final class Main {
    private Main() {}

    public static void main(String[] args) throws Exception {
        if (Arrays.asList(args).contains("--memory-settings")) {
            if (Zelto.isRestart()) System.out.println("Restarted with a heap of "
                    + Runtime.getRuntime().maxMemory() / (1024 * 1024) + " MB");
            MemorySettings.show();
            return;
        }
        final CountDownLatch handedOver = new CountDownLatch(1);
        Zelto.addStartupListener(new StartupListener() {
            @Override
            public void startupPerformed(String[] arguments) {
                System.out.println("A later start handed over " + arguments.length + " argument(s): "
                        + Arrays.toString(arguments));
                handedOver.countDown();
            }
        });
        Zelto.setSplashText("Demo starting...");

        System.out.println("Hello from the demo application, started by " + Zelto.launcherPath()
                + " (command name " + Zelto.commandName() + ")");
        System.out.println("Java " + System.getProperty("java.version") + " in process "
                + ProcessHandle.current().pid() + " (" + ProcessHandle.current().info().command().orElse("?") + ")");
        System.out.println("Extracted to " + Zelto.launcherTempDirectory());
        for (int i = 0; i < args.length; i++) System.out.println("argument " + i + ": " + args[i]);
        Zelto.hideSplash();

        System.out.println("Waiting for a later start to hand over its arguments...");
        if (handedOver.await(60, TimeUnit.SECONDS)) System.out.println("Done: the first start ends.");
        else System.out.println("No later start came; the first start ends.");
    }
}
