package com.zelto.runtime;

import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Removes the earlier launcher temp directories on a daemon thread, a second after the
 * start or at the end of the process if that comes first, so that none of it delays
 * main. This start's own directory is the launcher's: it keeps it marked as in use and
 * removes it once the VM has ended, after every shutdown hook of the application, so
 * nothing here touches it.
 */
final class TempDirectoryCleanup implements Runnable {
    // The clean-up waits this long (or until the process ends) before it starts, so that it never competes with
    // the application's own start for the processor.
    static final long START_DELAY_MILLIS = 1000;
    private final Path own;
    private final CountDownLatch ending = new CountDownLatch(1);

    private TempDirectoryCleanup(Path own) {
        this.own = own;
    }

    /**
     * Starts the clean-up beside the launcher directory {@code directory}: nothing when it
     * is empty or not a directory the launcher made and holds (see
     * {@link LauncherTempDirectories#isRunningLauncherDirectory(Path)}). The work stops when its time
     * budget has passed; the end of the process waits for it at most that long.
     */
    static void start(String directory) {
        if (directory.isEmpty()) return;
        Path own;
        try {
            own = Paths.get(directory);
        } catch (InvalidPathException e) {
            return;
        }
        if (!LauncherTempDirectories.isRunningLauncherDirectory(own)) return;
        final TempDirectoryCleanup cleanup = new TempDirectoryCleanup(own);
        final Thread worker = new Thread(cleanup, "zelto-temp-cleanup");
        worker.setDaemon(true);
        worker.start();
        Runtime.getRuntime().addShutdownHook(new Thread(new Runnable() {
            @Override
            public void run() {
                cleanup.ending.countDown();
                awaitBudget(worker);
            }
        }, "zelto-temp-cleanup-end"));
    }

    @Override
    public void run() {
        try {
            ending.await(START_DELAY_MILLIS, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            return;
        }
        LauncherTempDirectories.removeEarlier(own, System.currentTimeMillis(),
                LauncherTempDirectories.clock.getAsLong() + LauncherTempDirectories.BUDGET_NANOS);
    }

    private static void awaitBudget(Thread worker) {
        try {
            worker.join(LauncherTempDirectories.BUDGET_NANOS / 1000000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
