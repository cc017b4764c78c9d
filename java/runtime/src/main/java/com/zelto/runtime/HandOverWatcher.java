package com.zelto.runtime;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Watches for the file through which later starts hand their arguments over:
 * reads it whole, takes it (the later start waits for it to go), and passes the
 * arguments on. Once the VM has begun to end it takes nothing more: the later start
 * then sees this process end and starts the application itself.
 */
final class HandOverWatcher implements Runnable {
    static final long POLL_MILLIS = 50;
    // A writer that has not finished a file in this time has stopped for good.
    static final long STALL_MILLIS = 5000;
    /**
     * The largest file read. Linux accepts at most 6 MiB of arguments and environment for a
     * start; each byte of an argument can become one UTF-16 code unit (two bytes), and the
     * file holds every argument twice (its first line and its exact record), with a few units
     * per argument besides: four times the largest command line, and room to spare. Windows
     * command lines are far shorter. The launcher refuses to write a larger file.
     */
    static final long MAX_BYTES = 32L * 1024 * 1024;
    /** Where a file is moved to be taken: only one of reader and withdrawing writer can have it. */
    static final String TAKEN_SUFFIX = ".taken";

    /** Where the arguments of a hand-over go. */
    interface Receiver {
        void receive(HandOver handOver);
    }

    /** Tells whether the VM has begun to end. */
    interface Ending {
        boolean begun();
    }

    private final Path file;
    private final Path taken;
    private final Receiver receiver;
    private final long stallMillis;
    private final Ending ending;
    private byte[] unfinished;
    private long unfinishedSince;
    private boolean foreignReported;
    private boolean undeletableReported;
    private boolean failureReported;
    private boolean endingReported;

    HandOverWatcher(Path file, Receiver receiver, long stallMillis, Ending ending) {
        this.file = file;
        this.taken = file.resolveSibling(file.getFileName() + TAKEN_SUFFIX);
        this.receiver = receiver;
        this.stallMillis = stallMillis;
        this.ending = ending;
    }

    HandOverWatcher(Path file, Receiver receiver, long stallMillis) {
        this(file, receiver, stallMillis, new Ending() {
            @Override
            public boolean begun() {
                return vmEnding();
            }
        });
    }

    /** Starts watching on a daemon thread. */
    static void start(Path file, final StartupDispatcher dispatcher) {
        HandOverWatcher watcher = new HandOverWatcher(file, new Receiver() {
            @Override
            public void receive(HandOver handOver) {
                dispatcher.submit(handOver);
            }
        }, STALL_MILLIS);
        Thread thread = new Thread(watcher, "zelto-hand-over");
        thread.setDaemon(true);
        thread.start();
    }

    /**
     * Whether the VM has begun to end: from then on no shutdown hook can be added (the
     * documented behaviour of {@link Runtime#addShutdownHook}), also while the hooks run.
     */
    static boolean vmEnding() {
        Thread probe = new Thread();
        try {
            Runtime.getRuntime().addShutdownHook(probe);
        } catch (IllegalStateException e) {
            return true;
        } catch (SecurityException e) {
            return false;
        }
        try {
            Runtime.getRuntime().removeShutdownHook(probe);
            return false;
        } catch (IllegalStateException e) {
            return true; // the empty probe then runs among the hooks and ends at once
        }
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
        byte[] bytes;
        try {
            bytes = readAtMost(file, MAX_BYTES);
        } catch (IOException e) {
            return; // gone again, or not readable yet: the next look decides
        }
        if (bytes == null) {
            if (delete(file)) report("is larger than " + MAX_BYTES + " bytes; it was removed unread");
            return;
        }
        HandOverFile.Content content;
        try {
            content = HandOverFile.read(bytes);
        } catch (HandOverFile.Malformed e) {
            forget();
            if (delete(file)) report("is damaged (" + e.getMessage() + "); it was removed unread");
            return;
        }
        if (content == null) {
            awaitRest(bytes);
            return;
        }
        // An older launcher's file has no end mark, and the first lines of any file look like one: it is
        // taken only once a second look finds it unchanged, so that no writer is read in the middle.
        if (content.arguments == null && !Arrays.equals(unfinished, bytes)) {
            remember(bytes);
            return;
        }
        forget();
        if (ending.begun()) {
            if (!endingReported) report("was left for the later start: this application is ending");
            endingReported = true;
            return;
        }
        HandOver handOver = take(bytes, content);
        if (handOver != null) receiver.receive(handOver);
    }

    /**
     * Moves the file aside and makes sure it is the one that was read: the later start takes
     * its file back once it has waited too long, and another start may then write a new one.
     * Null when the file is not this reader's (taken back, or not movable yet).
     */
    private HandOver take(byte[] bytes, HandOverFile.Content content) {
        try {
            Files.move(file, taken, StandardCopyOption.ATOMIC_MOVE);
            undeletableReported = false;
        } catch (NoSuchFileException e) {
            return null;
        } catch (IOException e) {
            if (!undeletableReported) report("cannot be taken yet; its arguments are taken once it can be: " + e);
            undeletableReported = true;
            return null;
        }
        HandOverFile.Content held = content;
        try {
            byte[] moved = readAtMost(taken, MAX_BYTES);
            if (moved == null)
                held = null;
            else if (!Arrays.equals(moved, bytes))
                held = HandOverFile.read(moved); // taken back and written anew in between: this is the new one
        } catch (IOException | HandOverFile.Malformed e) {
            held = null;
        } finally {
            delete(taken);
        }
        if (held == null) {
            report("changed while it was taken; its arguments were ignored");
            return null;
        }
        return handOverOf(held);
    }

    private HandOver handOverOf(HandOverFile.Content content) {
        if (content.arguments != null) return new HandOver(content.arguments, content.workingDirectory);
        List<String> arguments = new ArrayList<String>();
        if (!ArgumentSplitter.split(content.line, arguments)) {
            report("holds a quote that is not closed; the arguments were ignored: " + content.line);
            return null;
        }
        return new HandOver(arguments.toArray(new String[0]), content.workingDirectory);
    }

    /** The whole file, or null when it holds more than {@code limit} bytes. */
    private static byte[] readAtMost(Path path, long limit) throws IOException {
        try (InputStream in = Files.newInputStream(path, LinkOption.NOFOLLOW_LINKS)) {
            byte[] buffer = new byte[64 * 1024];
            // Sized for the file as it is now: a large hand-over is not copied over and over as it is read.
            ByteArrayOutputStream bytes = new ByteArrayOutputStream((int) Math.min(limit, Files.size(path)) + 1);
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
            remember(bytes);
            if (stallMillis > 0) return;
        }
        if (now - unfinishedSince < stallMillis) return;
        forget();
        if (delete(file)) report("was never finished by its writer; it was removed");
    }

    private void remember(byte[] bytes) {
        unfinished = bytes;
        unfinishedSince = System.currentTimeMillis();
    }

    private void forget() {
        unfinished = null;
    }

    private boolean delete(Path path) {
        try {
            Files.deleteIfExists(path);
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
