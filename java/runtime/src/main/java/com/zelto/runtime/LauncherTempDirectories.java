package com.zelto.runtime;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.SecureDirectoryStream;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributeView;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileOwnerAttributeView;
import java.util.function.LongSupplier;

/**
 * The launcher's temporary directories. The launcher marks its own as in use for its
 * whole life: it locks the file {@value #LOCK_FILE} in it right after creating it,
 * and removes the directory itself once the VM has ended. A start removes the earlier
 * directories beside its own whose lock is free (their process has ended) and those
 * that never got a lock file and are older than a day (a start killed before it took
 * the lock, or an older launcher).
 *
 * <p>This process never locks or removes its own directory: its launcher's lock and a
 * lock of the VM's would conflict inside the one process, and the application's own
 * shutdown hooks may still read from it. Trees are removed relative to
 * opened directories where the JDK allows it, and links, junctions and other
 * reparse points are never entered.
 */
final class LauncherTempDirectories {
    // The launcher's catalogue defines these parts (src/catalogue/TempDirectoryName.h); a unit test
    // reads it to check that this parser still agrees.
    private static final String PREFIX = "zto";
    private static final String MIDDLE = ".tmp_dir";
    static final String LOCK_FILE = "zelto.lock";
    static final long UNLOCKED_AGE_MILLIS = 24L * 60 * 60 * 1000;
    // A lock file this young may belong to a start between creating it and locking it.
    static final long YOUNG_LOCK_MILLIS = 10L * 1000;
    // The most one start spends on earlier directories; the next start goes on with the rest.
    static final long BUDGET_NANOS = 100L * 1000 * 1000;

    // What the budget is measured with; a test counts reads instead, to stop the work at a chosen point.
    static volatile LongSupplier clock = new LongSupplier() {
        @Override
        public long getAsLong() {
            return System.nanoTime();
        }
    };

    private LauncherTempDirectories() {}

    static boolean pastDeadline(long deadlineNanos) {
        return clock.getAsLong() - deadlineNanos > 0;
    }

    /**
     * Removes the earlier launcher directories beside {@code own}: those whose lock
     * is free (and older than a few seconds) while the owner recorded in it no longer
     * runs, and those without a lock file last changed before {@code now} minus a day
     * that no running process holds files of. Only the user's own directories (never
     * links) with the launcher's naming pattern are considered. Stops once
     * {@code deadlineNanos} (of {@link System#nanoTime()}) has passed, also inside a
     * directory: a directory cut short keeps its lock file, and the next start goes on with it.
     */
    static void removeEarlier(Path own, long now, long deadlineNanos) {
        Path absolute = own.toAbsolutePath().normalize();
        Path parent = absolute.getParent();
        if (parent == null || absolute.getFileName() == null) return;
        String self = absolute.getFileName().toString();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(parent)) {
            for (Path entry : entries) {
                if (pastDeadline(deadlineNanos)) return;
                String name = entry.getFileName().toString();
                if (!isLauncherName(name) || name.equals(self)) continue;
                if (!FileChecks.isOwnDirectory(entry)) continue;
                if (!abandoned(entry, now, deadlineNanos)) continue;
                removeLockFileLast(entries, entry, deadlineNanos);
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

    private static boolean abandoned(Path directory, long now, long deadlineNanos) {
        Path lockFile = directory.resolve(LOCK_FILE);
        BasicFileAttributes lockAttributes = FileChecks.attributesOf(lockFile);
        if (lockAttributes == null) {
            BasicFileAttributes attributes = FileChecks.attributesOf(directory);
            return attributes != null && now - attributes.lastModifiedTime().toMillis() > UNLOCKED_AGE_MILLIS
                    && !OwnerProcesses.anyUses(directory, deadlineNanos);
        }
        if (!lockAttributes.isRegularFile()) return false;
        // A young lock file may belong to a start between creating it and locking it; where the owner it records
        // can be looked up (and found gone), it is not waited for: a start killed a moment ago leaves nothing.
        boolean ownerKnown = OwnerProcesses.canLookUp() && OwnerProcesses.recordsAnOwner(lockFile);
        if (!ownerKnown && now - lockAttributes.lastModifiedTime().toMillis() < YOUNG_LOCK_MILLIS) return false;
        return lockIsFree(lockFile) && !OwnerProcesses.recordedOwnerRuns(lockFile);
    }

    // A record lock attempt conflicts with the lock a live launcher holds on the file.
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
     * Whether {@code own} is a directory the launcher of a running process made for its included files: the
     * launcher's name form, the user's own directory (not a link), and its in-use file naming this process or
     * held locked. A path that
     * only names some folder (a system property set by hand) is none: nothing beside it is cleaned.
     */
    static boolean isRunningLauncherDirectory(Path own) {
        Path absolute = own.toAbsolutePath().normalize();
        Path name = absolute.getFileName();
        if (name == null || !isLauncherName(name.toString()) || !FileChecks.isOwnDirectory(absolute)) return false;
        Path lockFile = absolute.resolve(LOCK_FILE);
        BasicFileAttributes attributes = FileChecks.attributesOf(lockFile);
        if (attributes == null || !attributes.isRegularFile()) return false;
        // The record names this process where the system shows it; asked first, since a probe lock of this
        // process's own would release a classic lock its launcher had to fall back to.
        return OwnerProcesses.recordsThisProcess(lockFile) || !lockIsFree(lockFile);
    }

    /**
     * Removes the launcher directory {@code directory}, listed by {@code entries}, its
     * lock file last: a removal cut short leaves a directory whose free lock tells the
     * next start to go on with it.
     */
    private static void removeLockFileLast(DirectoryStream<Path> entries, Path directory, long deadlineNanos) {
        Path name = directory.getFileName();
        if (entries instanceof SecureDirectoryStream) {
            SecureDirectoryStream<Path> opened = (SecureDirectoryStream<Path>) entries;
            removeIn(opened, name, name.resolve(LOCK_FILE), deadlineNanos);
            if (onlyLockFileIn(directory)) removeIn(opened, name, null, deadlineNanos);
        } else {
            removeTree(directory, directory.resolve(LOCK_FILE), deadlineNanos);
            if (onlyLockFileIn(directory)) removeTree(directory, null, deadlineNanos);
        }
    }

    private static boolean onlyLockFileIn(Path directory) {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory)) {
            for (Path entry : entries)
                if (!entry.getFileName().toString().equals(LOCK_FILE)) return false;
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /**
     * Removes {@code name} in the opened directory {@code directory}: a file or link is
     * unlinked; a directory is opened without following links, checked to be the
     * user's own, emptied the same way and removed. {@code keep}, a path relative to
     * {@code directory}, stays with the directories above it, and so does whatever comes after
     * {@code deadlineNanos}.
     */
    private static void removeIn(SecureDirectoryStream<Path> directory, Path name, Path keep, long deadlineNanos) {
        if (name.equals(keep) || pastDeadline(deadlineNanos)) return;
        BasicFileAttributes attributes;
        try {
            attributes = directory.getFileAttributeView(name, BasicFileAttributeView.class, LinkOption.NOFOLLOW_LINKS)
                    .readAttributes();
        } catch (IOException | RuntimeException e) {
            return;
        }
        if (!attributes.isDirectory() || attributes.isSymbolicLink()) {
            try {
                directory.deleteFile(name);
            } catch (IOException | RuntimeException e) {
                // Open or protected: it stays.
            }
            return;
        }
        boolean keptInside = keep != null && keep.startsWith(name);
        try (SecureDirectoryStream<Path> opened = directory.newDirectoryStream(name, LinkOption.NOFOLLOW_LINKS)) {
            // Checked on what was opened: a directory swapped in after the look above is not entered.
            if (!ownedByUser(opened)) return;
            for (Path entry : opened)
                removeIn(opened, entry.getFileName(), keptInside ? relativeBelow(name, keep) : null, deadlineNanos);
        } catch (IOException | RuntimeException e) {
            return;
        }
        if (keptInside) return;
        try {
            directory.deleteDirectory(name);
        } catch (IOException | RuntimeException e) {
            // Not empty or protected: it stays.
        }
    }

    private static Path relativeBelow(Path name, Path keep) {
        return keep.getNameCount() > name.getNameCount() ? keep.subpath(name.getNameCount(), keep.getNameCount())
                : null;
    }

    // One owner look-up for each directory entered: only the user's own stale directories get here.
    private static boolean ownedByUser(SecureDirectoryStream<Path> opened) {
        try {
            FileOwnerAttributeView view = opened.getFileAttributeView(FileOwnerAttributeView.class);
            return view != null && view.getOwner().equals(FileChecks.currentUserPrincipal());
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /**
     * Deletes a tree by path, for file systems without opened-directory access
     * (Windows): every entry is looked at without following links before it is
     * removed, and links, junctions and other reparse points are removed themselves,
     * never entered. {@code keep} stays, and so does whatever comes after {@code deadlineNanos}.
     */
    static void removeTree(Path root, Path keep, long deadlineNanos) {
        if (root.equals(keep) || pastDeadline(deadlineNanos)) return;
        BasicFileAttributes attributes = FileChecks.attributesOf(root);
        if (attributes == null) return;
        if (attributes.isDirectory() && !attributes.isOther() && FileChecks.ownedByUser(root)) {
            try (DirectoryStream<Path> entries = Files.newDirectoryStream(root)) {
                for (Path entry : entries) removeTree(entry, keep, deadlineNanos);
            } catch (IOException | RuntimeException e) {
                return;
            }
            if (keep != null && keep.startsWith(root)) return;
        } else if (attributes.isDirectory()) {
            return; // a junction or another user's directory: neither entered nor removed
        }
        try {
            Files.deleteIfExists(root);
        } catch (IOException e) {
            // Open or protected: it stays.
        }
    }
}
