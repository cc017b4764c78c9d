package com.zelto.runtime;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;

/**
 * Whether the process that owns a launcher temp directory still runs, where the system lets a process see that
 * ({@code /proc}): by the owner the launcher recorded in its in-use file, or, for a directory of an older launcher
 * that recorded none, by a running process that holds one of its files open or mapped. Elsewhere nothing is known,
 * and the answers are false.
 */
final class OwnerProcesses {
    private static final Path PROC = Paths.get("/proc");
    private static final int MOST_RECORD_BYTES = 64;
    private static final int START_TIME_FIELD = 22;

    private OwnerProcesses() {}

    /**
     * Whether the in-use file {@code lockFile} names a process ("pid start-time", the start time as the 22nd field
     * of {@code /proc/<pid>/stat}) that still runs: the same pid with the same start time, so a reused pid does
     * not count.
     */
    static boolean recordedOwnerRuns(Path lockFile) {
        String[] owner = recordedOwner(lockFile);
        if (owner == null) return false;
        String startTime = startTimeOf(owner[0]);
        return startTime != null && startTime.equals(owner[1]);
    }

    /** Whether the in-use file {@code lockFile} holds an owner record at all. */
    static boolean recordsAnOwner(Path lockFile) {
        return recordedOwner(lockFile) != null;
    }

    /** Whether this system tells whether a process runs (through {@code /proc}). */
    static boolean canLookUp() {
        return Files.isDirectory(PROC.resolve("self"));
    }

    /** Whether the in-use file {@code lockFile} names this very process. */
    static boolean recordsThisProcess(Path lockFile) {
        String[] owner = recordedOwner(lockFile);
        String self = selfPid();
        return owner != null && owner[0].equals(self) && recordedOwnerRuns(lockFile);
    }

    private static String[] recordedOwner(Path lockFile) {
        String[] owner = readRecord(lockFile).trim().split(" ");
        return owner.length == 2 && isNumber(owner[0]) && isNumber(owner[1]) ? owner : null;
    }

    private static String selfPid() {
        try {
            return PROC.resolve("self").toRealPath().getFileName().toString();
        } catch (IOException | RuntimeException e) {
            return null;
        }
    }

    /**
     * Whether a running process holds a file below {@code directory} open or mapped (an older launcher's VM keeps
     * its class path open). A look that runs past {@code deadlineNanos} (of {@link System#nanoTime()}) answers
     * true: the directory is then left for a later start.
     * The deadline is read with {@link LauncherTempDirectories#clock}.
     */
    static boolean anyUses(Path directory, long deadlineNanos) {
        if (!Files.isDirectory(PROC)) return false;
        String prefix;
        try {
            prefix = directory.toRealPath(LinkOption.NOFOLLOW_LINKS).toString() + "/";
        } catch (IOException | RuntimeException e) {
            return false;
        }
        try (DirectoryStream<Path> processes = Files.newDirectoryStream(PROC)) {
            for (Path process : processes) {
                if (LauncherTempDirectories.pastDeadline(deadlineNanos)) return true;
                if (!isNumber(process.getFileName().toString())) continue;
                if (holdsOpen(process, prefix) || maps(process, prefix)) return true;
            }
        } catch (IOException | RuntimeException e) {
            return true;
        }
        return false;
    }

    private static boolean holdsOpen(Path process, String prefix) {
        try (DirectoryStream<Path> descriptors = Files.newDirectoryStream(process.resolve("fd"))) {
            for (Path descriptor : descriptors) {
                try {
                    if (Files.readSymbolicLink(descriptor).toString().startsWith(prefix)) return true;
                } catch (IOException | RuntimeException e) {
                    // closed meanwhile
                }
            }
        } catch (IOException | RuntimeException e) {
            // another user's process, or one that ended
        }
        return false;
    }

    private static boolean maps(Path process, String prefix) {
        try (BufferedReader maps = Files.newBufferedReader(process.resolve("maps"), StandardCharsets.UTF_8)) {
            for (String line; (line = maps.readLine()) != null;) {
                int path = line.indexOf('/');
                if (path >= 0 && line.startsWith(prefix, path)) return true;
            }
        } catch (IOException | RuntimeException e) {
            // another user's process, or one that ended
        }
        return false;
    }

    private static String readRecord(Path lockFile) {
        byte[] bytes = new byte[MOST_RECORD_BYTES];
        int length = 0;
        try (InputStream in = Files.newInputStream(lockFile, StandardOpenOption.READ, LinkOption.NOFOLLOW_LINKS)) {
            for (int got; length < bytes.length && (got = in.read(bytes, length, bytes.length - length)) > 0;)
                length += got;
        } catch (IOException | RuntimeException e) {
            return "";
        }
        return new String(bytes, 0, length, StandardCharsets.US_ASCII);
    }

    // The command name in the second field may hold blanks and parentheses: the fields are counted after its ')'.
    static String startTimeOf(String pid) {
        String stat;
        try {
            stat = new String(Files.readAllBytes(PROC.resolve(pid).resolve("stat")), StandardCharsets.UTF_8);
        } catch (IOException | RuntimeException e) {
            return null;
        }
        int close = stat.lastIndexOf(')');
        if (close < 0) return null;
        String[] fields = stat.substring(close + 1).trim().split(" ");
        int index = START_TIME_FIELD - 3;
        return index < fields.length ? fields[index] : null;
    }

    private static boolean isNumber(String text) {
        if (text.isEmpty() || text.length() > 19) return false;
        for (int i = 0; i < text.length(); i++)
            if (text.charAt(i) < '0' || text.charAt(i) > '9') return false;
        return true;
    }
}
