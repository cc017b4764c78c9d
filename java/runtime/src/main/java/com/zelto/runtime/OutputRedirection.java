package com.zelto.runtime;

import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.channels.Channels;
import java.nio.channels.FileChannel;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.EnumSet;
import java.util.HashSet;
import java.util.Set;

/**
 * Sends System.out and System.err to the files the launcher names. Only the user's
 * own regular files are written: links are not followed, a FIFO or device is refused
 * before it could block, new files are the user's alone (0600, missing parents
 * 0700), and a directory that another user can write is refused, except a sticky
 * one such as /tmp for a file directly in it. The way to the file is walked from the root
 * (see {@link DirectoryWalk}): another user's link or directory on it is refused. Group write permission counts only
 * where the group is not the user's private group (see
 * {@link FileChecks#groupIsUsersPrivate}). An existing file must be the only name of
 * its contents, checked on the file as opened.
 */
final class OutputRedirection {
    private static final boolean POSIX = FileSystems.getDefault().supportedFileAttributeViews().contains("posix");

    /** The streams to use; null where the stream stays as it was. */
    static final class Targets {
        final PrintStream out;
        final PrintStream err;

        Targets(PrintStream out, PrintStream err) {
            this.out = out;
            this.err = err;
        }
    }

    private OutputRedirection() {}

    /**
     * Opens the files (empty path: no redirection), creating missing parent
     * directories; both streams share one file when the paths name the same file,
     * however they are spelled. A file that cannot be opened gets one warning on
     * {@code warnings} and no stream.
     */
    static Targets open(String outPath, String errPath, boolean append, PrintStream warnings) {
        PrintStream out = openFile(outPath, append, "standard output", warnings);
        PrintStream err;
        if (out != null && sameFile(outPath, errPath)) err = out;
        else if (!errPath.isEmpty() && errPath.equals(outPath)) err = null; // refused once already
        else err = openFile(errPath, append, "standard error", warnings);
        return new Targets(out, err);
    }

    /** Opens the targets and installs them. */
    static Targets apply(String outPath, String errPath, boolean append) {
        Targets targets = open(outPath, errPath, append, System.err);
        if (targets.out != null) System.setOut(targets.out);
        if (targets.err != null) System.setErr(targets.err);
        return targets;
    }

    // Compared once the first is open, by the file itself: links and letter case lead to one file.
    private static boolean sameFile(String opened, String other) {
        if (other.isEmpty()) return false;
        try {
            return Files.isSameFile(Paths.get(opened), Paths.get(other));
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    private static PrintStream openFile(String path, boolean append, String stream, PrintStream warnings) {
        if (path.isEmpty()) return null;
        try {
            FileChannel channel = openChannel(Paths.get(path).toAbsolutePath(), append);
            return new PrintStream(new BufferedOutputStream(Channels.newOutputStream(channel)), true);
        } catch (IOException | RuntimeException e) {
            String reason = e instanceof FileAlreadyExistsException ? "it appeared while it was opened"
                    : e.getMessage();
            warnings.println("Zelto: " + stream + " cannot be redirected to " + path + " (" + reason
                    + "); it stays as it was");
            return null;
        }
    }

    private static FileChannel openChannel(Path file, boolean append) throws IOException {
        Path parent = file.getParent();
        if (parent == null || file.getFileName() == null) throw new IOException("it is not a file");
        if (POSIX) {
            parent = DirectoryWalk.walk(parent, ownerOnly(PosixFilePermission.OWNER_READ,
                    PosixFilePermission.OWNER_WRITE, PosixFilePermission.OWNER_EXECUTE));
            file = parent.resolve(file.getFileName());
        } else {
            createParents(parent);
        }
        checkParent(parent);
        Set<OpenOption> options = new HashSet<OpenOption>();
        options.add(StandardOpenOption.WRITE);
        options.add(LinkOption.NOFOLLOW_LINKS);
        if (append) options.add(StandardOpenOption.APPEND);
        BasicFileAttributes before = FileChecks.attributesOf(file);
        if (before == null) {
            // Created new, or not at all: a name planted meanwhile is never opened.
            options.add(StandardOpenOption.CREATE_NEW);
            return FileChannel.open(file, options, ownerOnly(PosixFilePermission.OWNER_READ,
                    PosixFilePermission.OWNER_WRITE));
        }
        checkExisting(file, before);
        FileChannel channel = FileChannel.open(file, options);
        try {
            checkOpened(file, before.fileKey());
        } catch (IOException e) {
            channel.close();
            throw e;
        }
        if (!append) channel.truncate(0);
        return channel;
    }

    /**
     * The file as opened, not as its name was before: still the user's own and its only
     * name. Another user's hard link to one of the user's files (~/.bashrc) is the user's
     * own regular file by every test on the name; written through, it would take the
     * output. Where the open file itself cannot be read (no /proc), its name is read again
     * and must still be the file that was checked.
     */
    private static void checkOpened(Path file, Object checkedKey) throws IOException {
        Object[] opened = FileChecks.openedFile(checkedKey);
        Object owner;
        Object links;
        if (opened == null) {
            BasicFileAttributes now = FileChecks.attributesOf(file);
            if (now == null || (checkedKey != null && !checkedKey.equals(now.fileKey())))
                throw new IOException("it changed while it was opened");
            owner = FileChecks.ownerOf(file);
            links = linkCount(file);
        } else if (opened.length == 0) {
            throw new IOException("it changed while it was opened");
        } else {
            owner = opened[0];
            links = opened[1];
        }
        if (owner == null || !owner.equals(FileChecks.currentUser())) throw new IOException("it belongs to another user");
        if (links instanceof Integer && (Integer) links > 1)
            throw new IOException("it has other names (hard links), which may be another user's");
    }

    private static Object linkCount(Path file) {
        try {
            return Files.getAttribute(file, "unix:nlink", LinkOption.NOFOLLOW_LINKS);
        } catch (IOException | RuntimeException e) {
            return null; // no link counts here (Windows): nothing to compare
        }
    }

    // Only a regular file of the user's own; a FIFO would block the start, a device or a link is not a log.
    private static void checkExisting(Path file, BasicFileAttributes attributes) throws IOException {
        if (attributes.isSymbolicLink()) throw new IOException("it is a link");
        if (!attributes.isRegularFile()) throw new IOException("it is not a regular file");
        if (!FileChecks.ownedByUser(file)) throw new IOException("it belongs to another user");
        if (POSIX && otherUsersMayWrite(file, Files.readAttributes(file, PosixFileAttributes.class,
                LinkOption.NOFOLLOW_LINKS), LinkOption.NOFOLLOW_LINKS))
            throw new IOException("other users may write to it");
    }

    private static void createParents(Path parent) throws IOException {
        if (FileChecks.attributesOf(parent) != null) return;
        Files.createDirectories(parent, ownerOnly(PosixFilePermission.OWNER_READ, PosixFilePermission.OWNER_WRITE,
                PosixFilePermission.OWNER_EXECUTE));
    }

    // The parent's own attributes: a link to a directory is followed, as a path does, but must be the user's.
    private static void checkParent(Path parent) throws IOException {
        if (!POSIX) return;
        PosixFileAttributes attributes = Files.readAttributes(parent, PosixFileAttributes.class);
        if (!attributes.isDirectory()) throw new IOException("its parent is not a directory");
        boolean ownerIsSafe = FileChecks.ownedByUser(parent) || isRoots(parent);
        if (ownerIsSafe && !otherUsersMayWrite(parent, attributes)) return;
        if (ownerIsSafe && isSticky(parent)) return; // like /tmp: nobody can replace another user's file in it
        throw new IOException("another user may write to the directory " + parent);
    }

    // Group write counts as nobody else's where the group is the user's private group (umask 002 systems).
    static boolean otherUsersMayWrite(Path path, PosixFileAttributes attributes, LinkOption... options) {
        Set<PosixFilePermission> permissions = attributes.permissions();
        if (permissions.contains(PosixFilePermission.OTHERS_WRITE)) return true;
        return permissions.contains(PosixFilePermission.GROUP_WRITE)
                && !FileChecks.groupIsUsersPrivate(path, options);
    }

    private static boolean isRoots(Path directory) {
        try {
            return Integer.valueOf(0).equals(Files.getAttribute(directory, "unix:uid"));
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    static boolean isSticky(Path directory) {
        try {
            Object mode = Files.getAttribute(directory, "unix:mode");
            return mode instanceof Integer && ((Integer) mode & 01000) != 0;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    private static FileAttribute<?>[] ownerOnly(PosixFilePermission... permissions) {
        if (!POSIX) return new FileAttribute<?>[0];
        Set<PosixFilePermission> set = EnumSet.noneOf(PosixFilePermission.class);
        for (PosixFilePermission permission : permissions) set.add(permission);
        return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(set)};
    }
}
