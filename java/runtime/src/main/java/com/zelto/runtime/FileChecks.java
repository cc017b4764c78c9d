package com.zelto.runtime;

import java.io.IOException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.PosixFileAttributeView;
import java.nio.file.attribute.UserPrincipal;

/** Checks made on files before the library reads or removes them; links are never followed. */
final class FileChecks {
    private static final Object LOCK = new Object();
    private static UserPrincipal user;
    private static boolean userLookedUp;

    private FileChecks() {}

    /** The file's own attributes (a link's, not its target's); null when it does not exist. */
    static BasicFileAttributes attributesOf(Path file) {
        try {
            return Files.readAttributes(file, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        } catch (IOException e) {
            return null;
        }
    }

    /**
     * True when the file (not a link's target) belongs to the user running this process.
     * Where the file system has no POSIX owners, every file counts as the user's.
     */
    static boolean ownedByUser(Path file) {
        if (Files.getFileAttributeView(file, PosixFileAttributeView.class, LinkOption.NOFOLLOW_LINKS) == null)
            return true;
        UserPrincipal me = currentUser();
        if (me == null) return false;
        try {
            return me.equals(Files.getOwner(file, LinkOption.NOFOLLOW_LINKS));
        } catch (IOException e) {
            return false;
        }
    }

    /** A regular file (not a link) of the user's own. */
    static boolean isOwnRegularFile(Path file) {
        BasicFileAttributes attributes = attributesOf(file);
        return attributes != null && attributes.isRegularFile() && ownedByUser(file);
    }

    /** A directory (not a link) of the user's own. */
    static boolean isOwnDirectory(Path directory) {
        BasicFileAttributes attributes = attributesOf(directory);
        return attributes != null && attributes.isDirectory() && ownedByUser(directory);
    }

    private static UserPrincipal currentUser() {
        synchronized (LOCK) {
            if (!userLookedUp) {
                userLookedUp = true;
                user = lookUpUser();
            }
            return user;
        }
    }

    // By name first; otherwise the owner of a file this process creates.
    private static UserPrincipal lookUpUser() {
        try {
            return FileSystems.getDefault().getUserPrincipalLookupService()
                    .lookupPrincipalByName(System.getProperty("user.name"));
        } catch (Exception e) {
            // fall through
        }
        try {
            Path probe = Files.createTempFile("zelto-owner", ".tmp");
            try {
                return Files.getOwner(probe);
            } finally {
                Files.deleteIfExists(probe);
            }
        } catch (Exception e) {
            return null;
        }
    }
}
