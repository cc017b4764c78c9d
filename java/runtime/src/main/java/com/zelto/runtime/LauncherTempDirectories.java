package com.zelto.runtime;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;

/**
 * The launcher leaves its temporary directory behind after every start. A running
 * application holds a lock file in its own; a start removes the earlier directories
 * beside it whose lock is free (their process has ended) and those that never got a
 * lock file and are older than a day (a start killed before Java ran).
 */
final class LauncherTempDirectories {
    private static final String PREFIX = "zto";
    private static final String MIDDLE = ".tmp_dir";
    static final String LOCK_FILE = "zelto.lock";
    static final long UNLOCKED_AGE_MILLIS = 24L * 60 * 60 * 1000;

    private final Path own;
    private FileChannel channel;
    private FileLock lock;

    private LauncherTempDirectories(Path own) {
        this.own = own;
    }

    /**
     * Locks {@code own} for the life of this object. The lock file is locked under a
     * passing name and then renamed, so a lock file that others see is always locked
     * while its process lives. The directory is this process's alone, so the passing
     * name needs no uniqueness.
     */
    static LauncherTempDirectories hold(Path own) throws IOException {
        LauncherTempDirectories held = new LauncherTempDirectories(own);
        Path passing = own.resolve(".zelto-lock-new");
        held.channel = FileChannel.open(passing, StandardOpenOption.CREATE, StandardOpenOption.TRUNCATE_EXISTING,
                StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS);
        try {
            held.lock = held.channel.tryLock();
            if (held.lock == null) throw new IOException("the new lock file " + passing + " is locked");
            Files.move(passing, own.resolve(LOCK_FILE), StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            held.channel.close();
            Files.deleteIfExists(passing);
            throw e;
        }
        return held;
    }

    /**
     * Removes the earlier launcher directories beside {@code own}: those whose lock
     * is free, and those without a lock file last changed before {@code now} minus a
     * day. Only the user's own directories (never links) with the launcher's naming
     * pattern are considered.
     */
    static void removeEarlier(Path own, long now) {
        Path parent = own.toAbsolutePath().getParent();
        if (parent == null) return;
        Path self = own.toAbsolutePath().normalize();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(parent)) {
            for (Path entry : entries) {
                if (!isLauncherName(entry.getFileName().toString())) continue;
                if (entry.toAbsolutePath().normalize().equals(self)) continue;
                if (!FileChecks.isOwnDirectory(entry)) continue;
                if (abandoned(entry, now)) removeTree(entry, null);
            }
        } catch (IOException | RuntimeException e) {
            // A parent that cannot be listed has nothing to clean.
        }
    }

    /**
     * Whether {@code name} is one the launcher gives its temporary directories:
     * "zto", letters and digits, ".tmp_dir", digits. Checked by hand, since a regular
     * expression costs a start several milliseconds of class loading.
     */
    static boolean isLauncherName(String name) {
        int middle = name.indexOf(MIDDLE);
        if (!name.startsWith(PREFIX) || middle <= PREFIX.length()) return false;
        for (int i = PREFIX.length(); i < middle; i++)
            if (!isAsciiLetterOrDigit(name.charAt(i))) return false;
        int digits = middle + MIDDLE.length();
        if (digits == name.length()) return false;
        for (int i = digits; i < name.length(); i++)
            if (name.charAt(i) < '0' || name.charAt(i) > '9') return false;
        return true;
    }

    private static boolean isAsciiLetterOrDigit(char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    private static boolean abandoned(Path directory, long now) {
        Path lockFile = directory.resolve(LOCK_FILE);
        BasicFileAttributes lockAttributes = FileChecks.attributesOf(lockFile);
        if (lockAttributes == null) {
            BasicFileAttributes attributes = FileChecks.attributesOf(directory);
            return attributes != null && now - attributes.lastModifiedTime().toMillis() > UNLOCKED_AGE_MILLIS;
        }
        if (!lockAttributes.isRegularFile()) return false;
        return lockIsFree(lockFile);
    }

    private static boolean lockIsFree(Path lockFile) {
        try (FileChannel probe = FileChannel.open(lockFile, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
            FileLock taken = probe.tryLock();
            if (taken == null) return false;
            taken.release();
            return true;
        } catch (IOException | OverlappingFileLockException e) {
            return false;
        }
    }

    /**
     * Removes this process's directory as far as the system allows; when something
     * stays (open archives on Windows), the lock file stays too, so that the next
     * start finds the lock free and removes the rest.
     */
    void removeOwn() {
        Path lockFile = own.resolve(LOCK_FILE);
        removeTree(own, lockFile);
        boolean onlyLockLeft = onlyLockFileLeft();
        release();
        if (!onlyLockLeft) return;
        try {
            Files.deleteIfExists(lockFile);
            Files.deleteIfExists(own);
        } catch (IOException e) {
            // The next start removes what is left.
        }
    }

    void release() {
        try {
            if (lock != null) lock.release();
            channel.close();
        } catch (IOException e) {
            // Ending the process frees it anyway.
        }
        lock = null;
    }

    private boolean onlyLockFileLeft() {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(own)) {
            for (Path entry : entries)
                if (!entry.getFileName().toString().equals(LOCK_FILE)) return false;
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    /** Deletes a tree without following links (a link is removed, never its target); {@code keep} stays. */
    static void removeTree(final Path root, final Path keep) {
        try {
            Files.walkFileTree(root, new SimpleFileVisitor<Path>() {
                @Override
                public FileVisitResult visitFile(Path file, BasicFileAttributes attributes) {
                    if (!file.equals(keep)) deleteQuietly(file);
                    return FileVisitResult.CONTINUE;
                }

                @Override
                public FileVisitResult visitFileFailed(Path file, IOException e) {
                    return FileVisitResult.CONTINUE;
                }

                @Override
                public FileVisitResult postVisitDirectory(Path directory, IOException e) {
                    if (keep == null || !keep.startsWith(directory)) deleteQuietly(directory);
                    return FileVisitResult.CONTINUE;
                }
            });
        } catch (IOException e) {
            // Whatever could not be removed stays.
        }
    }

    private static void deleteQuietly(Path path) {
        try {
            Files.deleteIfExists(path);
        } catch (IOException e) {
            // Open or protected: it stays.
        }
    }
}
