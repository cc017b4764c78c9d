package com.zelto.runtime;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFileAttributes;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;

/**
 * Reaches a directory from the root one name at a time, never following a link blindly: the
 * directory a redirected stream's file goes into. The rule is the one of Linux's
 * protected_symlinks, made to hold on every component and not only in sticky directories:
 * <ul>
 * <li>a link on the way is followed only when it belongs to the user or to root, since only
 * they decide where it points; another user's link ends the walk with an error;</li>
 * <li>a directory on the way must belong to the user or to root, and one that other users may
 * write must be sticky (as /tmp is), so that nobody else can rename or replace a name in it
 * after it was looked at;</li>
 * <li>a missing directory is made, the user's alone.</li>
 * </ul>
 * The result holds no link: the file is then opened in it without following one.
 */
final class DirectoryWalk {
    private static final int MAX_LINKS = 40; // as the kernel's limit

    private DirectoryWalk() {}

    /** The directory itself, links resolved; {@code directory} must be absolute. */
    static Path walk(Path directory, FileAttribute<?>... newDirectory) throws IOException {
        Deque<String> names = new ArrayDeque<String>();
        for (Path name : directory) names.addLast(name.toString());
        Path current = directory.getRoot();
        checkDirectory(current, Files.readAttributes(current, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS));
        int links = 0;
        while (!names.isEmpty()) {
            String name = names.pollFirst();
            if (name.equals(".")) continue;
            if (name.equals("..")) {
                if (current.getParent() != null) current = current.getParent();
                continue;
            }
            Path next = current.resolve(name);
            PosixFileAttributes attributes = attributesOrMade(next, newDirectory);
            if (attributes.isSymbolicLink()) {
                if (!trustedOwner(next)) throw new IOException("its path passes through " + next
                        + ", a link of another user");
                if (++links > MAX_LINKS) throw new IOException("its path holds too many links");
                Path target = Files.readSymbolicLink(next);
                List<String> parts = new ArrayList<String>();
                for (Path part : target) parts.add(part.toString());
                for (int i = parts.size() - 1; i >= 0; i--) names.addFirst(parts.get(i));
                if (target.isAbsolute()) current = target.getRoot();
                continue;
            }
            checkDirectory(next, attributes);
            current = next;
        }
        return current;
    }

    private static PosixFileAttributes attributesOrMade(Path path, FileAttribute<?>[] newDirectory)
            throws IOException {
        if (FileChecks.attributesOf(path) == null) {
            try {
                Files.createDirectory(path, newDirectory);
            } catch (FileAlreadyExistsException e) {
                // made meanwhile: looked at below as any other name
            }
        }
        return Files.readAttributes(path, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
    }

    private static void checkDirectory(Path directory, PosixFileAttributes attributes) throws IOException {
        if (!attributes.isDirectory()) throw new IOException(directory + " on its path is not a directory");
        if (!trustedOwner(directory))
            throw new IOException("its path passes through " + directory + ", a directory of another user");
        if (OutputRedirection.otherUsersMayWrite(directory, attributes, LinkOption.NOFOLLOW_LINKS)
                && !OutputRedirection.isSticky(directory))
            throw new IOException("another user may write to the directory " + directory);
    }

    // The name itself, not what a link names.
    private static boolean trustedOwner(Path path) {
        if (FileChecks.ownedByUser(path)) return true;
        try {
            return Integer.valueOf(0).equals(Files.getAttribute(path, "unix:uid", LinkOption.NOFOLLOW_LINKS));
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }
}
