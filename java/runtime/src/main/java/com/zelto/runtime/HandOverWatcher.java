package com.zelto.runtime;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Watches for the file through which later starts hand their arguments over:
 * reads it whole, deletes it, splits it with the launcher's rules and passes the
 * arguments on.
 */
final class HandOverWatcher implements Runnable {
    static final long POLL_MILLIS = 50;
    // A writer that has not finished a file in this time has stopped for good.
    static final long STALL_MILLIS = 5000;

    /** Where the arguments of a hand-over go. */
    interface Receiver {
        void receive(String[] arguments);
    }

    private final Path file;
    private final Receiver receiver;
    private final long stallMillis;
    private byte[] unfinished;
    private long unfinishedSince;
    private boolean foreignReported;
    private byte[] undeletable;

    HandOverWatcher(Path file, Receiver receiver, long stallMillis) {
        this.file = file;
        this.receiver = receiver;
        this.stallMillis = stallMillis;
    }

    /** Starts watching on a daemon thread. */
    static void start(Path file, final StartupDispatcher dispatcher) {
        HandOverWatcher watcher = new HandOverWatcher(file, new Receiver() {
            @Override
            public void receive(String[] arguments) {
                dispatcher.submit(arguments);
            }
        }, STALL_MILLIS);
        Thread thread = new Thread(watcher, "zelto-hand-over");
        thread.setDaemon(true);
        thread.start();
    }

    @Override
    public void run() {
        while (true) {
            try {
                check();
            } catch (RuntimeException e) {
                e.printStackTrace();
            }
            try {
                Thread.sleep(POLL_MILLIS);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    /** One look at the file: handles a complete hand-over, or remembers an unfinished one. */
    void check() {
        if (FileChecks.attributesOf(file) == null) {
            forget();
            foreignReported = false;
            return;
        }
        if (!FileChecks.isOwnRegularFile(file)) {
            if (!foreignReported) report("is not a file of this user; it was left alone");
            foreignReported = true;
            return;
        }
        byte[] bytes;
        try {
            bytes = Files.readAllBytes(file);
        } catch (IOException e) {
            return; // gone again, or not readable yet: the next look decides
        }
        if (Arrays.equals(bytes, undeletable)) return;
        String line = HandOverFile.line(bytes);
        if (line == null) {
            awaitRest(bytes);
            return;
        }
        forget();
        // Taken only once it is gone: a file that stays would be taken again.
        if (!delete(bytes)) return;
        List<String> arguments = new ArrayList<String>();
        if (!ArgumentSplitter.split(line, arguments)) {
            report("holds a quote that is not closed; the arguments were ignored: " + line);
            return;
        }
        receiver.receive(arguments.toArray(new String[0]));
    }

    private void awaitRest(byte[] bytes) {
        long now = System.currentTimeMillis();
        if (unfinished == null || !Arrays.equals(unfinished, bytes)) {
            unfinished = bytes;
            unfinishedSince = now;
            if (stallMillis > 0) return;
        }
        if (now - unfinishedSince < stallMillis) return;
        forget();
        if (delete(bytes)) report("was never finished by its writer; it was removed");
    }

    private void forget() {
        unfinished = null;
    }

    private boolean delete(byte[] bytes) {
        try {
            Files.deleteIfExists(file);
            undeletable = null;
            return true;
        } catch (IOException e) {
            undeletable = bytes;
            report("could not be deleted, so its arguments were not taken: " + e);
            return false;
        }
    }

    private void report(String problem) {
        PrintStream err = System.err;
        err.println("Zelto: the hand-over file " + file + " " + problem);
    }
}
