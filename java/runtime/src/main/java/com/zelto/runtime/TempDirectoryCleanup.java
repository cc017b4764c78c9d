package com.zelto.runtime;

import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Removes the earlier launcher temp directories on a daemon thread, so that none of
 * it delays main, and this start's own directory at the end of the process. The
 * launcher keeps its own directory marked as in use, so nothing here has to guard it.
 */
final class TempDirectoryCleanup implements Runnable {
    private final Path own;

    private TempDirectoryCleanup(Path own) {
        this.own = own;
    }

    /**
     * Starts the clean-up for the launcher directory {@code directory} (nothing when it
     * is empty). The work stops when its time budget has passed; the end of the
     * process waits for it at most that long, then removes this start's directory.
     */
    static void start(String directory) {
        if (directory.isEmpty()) return;
        final TempDirectoryCleanup cleanup = new TempDirectoryCleanup(Paths.get(directory));
        final Thread worker = new Thread(cleanup, "zelto-temp-cleanup");
        worker.setDaemon(true);
        worker.start();
        Runtime.getRuntime().addShutdownHook(new Thread(new Runnable() {
            @Override
            public void run() {
                awaitBudget(worker);
                LauncherTempDirectories.removeOwn(cleanup.own);
            }
        }, "zelto-temp-directory"));
    }

    @Override
    public void run() {
        LauncherTempDirectories.removeEarlier(own, System.currentTimeMillis(),
                System.nanoTime() + LauncherTempDirectories.BUDGET_NANOS);
    }

    private static void awaitBudget(Thread worker) {
        try {
            worker.join(LauncherTempDirectories.BUDGET_NANOS / 1000000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
