package com.zelto.runtime;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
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
    // Far above what a command line can hold; a larger file is planted, never read whole.
    static final long MAX_BYTES = 2 * 1024 * 1024;
    // File times and process start times are not exact to the millisecond.
    static final long START_TOLERANCE_MILLIS = 2000;

    /** Where the arguments of a hand-over go. */
    interface Receiver {
        void receive(HandOver handOver);
    }

    private final Path file;
    private final Receiver receiver;
    private final long stallMillis;
    private final long instanceStartMillis;
    private byte[] unfinished;
    private long unfinishedSince;
    private boolean foreignReported;
    private boolean undeletableReported;
    private boolean failureReported;

    /**
     * @param instanceStartMillis when this instance started; a file last written well
     *     before it was left by a start that handed over to an earlier process
     */
    HandOverWatcher(Path file, Receiver receiver, long stallMillis, long instanceStartMillis) {
        this.file = file;
        this.receiver = receiver;
        this.stallMillis = stallMillis;
        this.instanceStartMillis = instanceStartMillis;
    }

    /** Starts watching on a daemon thread. */
    static void start(Path file, final StartupDispatcher dispatcher) {
        HandOverWatcher watcher = new HandOverWatcher(file, new Receiver() {
            @Override
            public void receive(HandOver handOver) {
                dispatcher.submit(handOver);
            }
        }, STALL_MILLIS, ProcessStart.millis());
        Thread thread = new Thread(watcher, "zelto-hand-over");
        thread.setDaemon(true);
        thread.start();
    }

    @Override
    public void run() {
        while (true) {
            try {
                check();
            } catch (ThreadDeath death) {
                throw death;
            } catch (Throwable failure) {
                // Later hand-overs must still be taken, whatever went wrong with this one.
                reportFailure(failure);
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
        BasicFileAttributes attributes = FileChecks.attributesOf(file);
        if (attributes == null) {
            forget();
            foreignReported = false;
            undeletableReported = false;
            return;
        }
        if (!attributes.isRegularFile() || !FileChecks.ownedByUser(file)) {
            if (!foreignReported) report("is not a file of this user; it was left alone");
            foreignReported = true;
            return;
        }
        if (attributes.lastModifiedTime().toMillis() < instanceStartMillis - START_TOLERANCE_MILLIS) {
            if (delete()) report("was written before this application started; it was removed unread");
            return;
        }
        byte[] bytes;
        try {
            bytes = readAtMost(MAX_BYTES);
        } catch (IOException e) {
            return; // gone again, or not readable yet: the next look decides
        }
        if (bytes == null) {
            if (delete()) report("is larger than " + MAX_BYTES + " bytes; it was removed unread");
            return;
        }
        HandOverFile.Content handOver = HandOverFile.read(bytes);
        if (handOver == null) {
            awaitRest(bytes);
            return;
        }
        forget();
        // Deleting is the acknowledgement the later start waits for: deliver only once it is gone,
        // and try again at the next look when it could not be deleted yet.
        if (!delete()) return;
        List<String> arguments = new ArrayList<String>();
        if (!ArgumentSplitter.split(handOver.line, arguments)) {
            report("holds a quote that is not closed; the arguments were ignored: " + handOver.line);
            return;
        }
        receiver.receive(new HandOver(arguments.toArray(new String[0]), handOver.workingDirectory));
    }

    /** The whole file, or null when it holds more than {@code limit} bytes. */
    private byte[] readAtMost(long limit) throws IOException {
        try (InputStream in = Files.newInputStream(file, LinkOption.NOFOLLOW_LINKS)) {
            byte[] buffer = new byte[8192];
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            for (int n; (n = in.read(buffer)) > 0;) {
                if (bytes.size() + (long) n > limit) return null;
                bytes.write(buffer, 0, n);
            }
            return bytes.toByteArray();
        }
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
        if (delete()) report("was never finished by its writer; it was removed");
    }

    private void forget() {
        unfinished = null;
    }

    private boolean delete() {
        try {
            Files.deleteIfExists(file);
            undeletableReported = false;
            return true;
        } catch (IOException e) {
            if (!undeletableReported)
                report("cannot be deleted yet; its arguments are taken once it can be: " + e);
            undeletableReported = true;
            return false;
        }
    }

    private void reportFailure(Throwable failure) {
        if (failureReported) return;
        failureReported = true;
        report("could not be handled (" + failure + "); the watcher goes on");
    }

    private void report(String problem) {
        System.err.println("Zelto: the hand-over file " + file + " " + problem);
    }
}
