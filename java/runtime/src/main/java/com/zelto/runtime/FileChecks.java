package com.zelto.runtime;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileOwnerAttributeView;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Checks made on files before the library reads or removes them; links are never followed.
 * "This user" is the owner of a file this process creates, never a system property, which
 * a command line can change: the numeric uid where the file system has one, otherwise the
 * owner (a SID on Windows).
 */
final class FileChecks {
    private static final Object LOCK = new Object();
    private static final boolean NUMERIC_OWNERS = FileSystems.getDefault().supportedFileAttributeViews()
            .contains("unix");
    private static final boolean POSIX_PERMISSIONS = FileSystems.getDefault().supportedFileAttributeViews()
            .contains("posix");
    private static final AtomicLong PROBES = new AtomicLong();
    private static Object user;
    private static UserPrincipal userPrincipal;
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

    /** True when the file (not a link's target) belongs to the user running this process. */
    static boolean ownedByUser(Path file) {
        Object me = currentUser();
        return me != null && me.equals(ownerOf(file));
    }

    /**
     * The file's owner as this class compares owners: an Integer uid, or a
     * UserPrincipal; null when it cannot be read.
     */
    static Object ownerOf(Path file) {
        try {
            if (NUMERIC_OWNERS) return Files.getAttribute(file, "unix:uid", LinkOption.NOFOLLOW_LINKS);
            if (Files.getFileAttributeView(file, FileOwnerAttributeView.class, LinkOption.NOFOLLOW_LINKS) == null)
                return null;
            return Files.getOwner(file, LinkOption.NOFOLLOW_LINKS);
        } catch (IOException | RuntimeException e) {
            return null;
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

    /**
     * The owner and link count of a file this process holds open, read through its open
     * descriptor (Linux's /proc/self/fd), never through a name another user may have changed
     * since: the descriptor whose file has the identity {@code fileKey} (device and inode).
     * Null where the system has no such directory or the attributes cannot be read; an
     * empty array when no open file has that identity (what was opened is not what was
     * checked).
     */
    static Object[] openedFile(Object fileKey) {
        Path descriptors = Paths.get("/proc/self/fd");
        if (fileKey == null || !NUMERIC_OWNERS || !Files.isDirectory(descriptors)) return null;
        try (DirectoryStream<Path> open = Files.newDirectoryStream(descriptors)) {
            for (Path descriptor : open) {
                Map<String, Object> found;
                try {
                    // One call, so that a descriptor closed and reused meanwhile cannot mix two files.
                    found = Files.readAttributes(descriptor, "unix:fileKey,uid,nlink");
                } catch (IOException | RuntimeException e) {
                    continue;
                }
                if (fileKey.equals(found.get("fileKey"))) return new Object[] {found.get("uid"), found.get("nlink")};
            }
        } catch (IOException | RuntimeException e) {
            return null;
        }
        return new Object[0];
    }

    /**
     * True when the file's group is this user's private group (the "user private group" of
     * systems whose umask is 002): a group that can only ever hold this user, so that its
     * write permission gives nobody else anything. Conservative, from the local account
     * files alone (a group known only to a directory service is never private): the
     * group's gid is the user's primary gid in /etc/passwd, exactly one /etc/group entry
     * has that gid, its name is the user's name and it lists no member but the user, and no
     * other /etc/passwd entry has it as primary group.
     */
    static boolean groupIsUsersPrivate(Path file, LinkOption... options) {
        Object me = currentUser();
        if (!NUMERIC_OWNERS || !(me instanceof Integer)) return false;
        try {
            Object gid = Files.getAttribute(file, "unix:gid", options);
            if (!(gid instanceof Integer)) return false;
            return isPrivateGroup((Integer) me, (Integer) gid, Files.readAllLines(Paths.get("/etc/passwd")),
                    Files.readAllLines(Paths.get("/etc/group")));
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /** The rule of {@link #groupIsUsersPrivate} on the lines of /etc/passwd and /etc/group. */
    static boolean isPrivateGroup(int uid, int gid, List<String> passwd, List<String> groups) {
        // "+" and "-" lines bring in accounts from elsewhere (NSS compat): who else has the group is unknown.
        for (String line : passwd)
            if (line.startsWith("+") || line.startsWith("-")) return false;
        for (String line : groups)
            if (line.startsWith("+") || line.startsWith("-")) return false;
        String userName = null;
        for (String line : passwd) {
            String[] fields = line.split(":", -1);
            if (fields.length < 4 || line.startsWith("#")) continue;
            boolean isUser = fields[2].equals(Integer.toString(uid));
            boolean primaryHere = fields[3].equals(Integer.toString(gid));
            if (isUser && userName != null) return false; // two entries for one uid: no clear answer
            if (isUser && !primaryHere) return false;
            if (isUser) userName = fields[0];
            else if (primaryHere) return false;
        }
        if (userName == null || userName.isEmpty()) return false;
        int entries = 0;
        for (String line : groups) {
            String[] fields = line.split(":", -1);
            if (fields.length < 4 || line.startsWith("#") || !fields[2].equals(Integer.toString(gid))) continue;
            entries++;
            if (!fields[0].equals(userName)) return false;
            for (String member : fields[3].split(","))
                if (!member.trim().isEmpty() && !member.trim().equals(userName)) return false;
        }
        return entries == 1;
    }

    /** This user as {@link #ownerOf(Path)} gives owners; null when it cannot be found. */
    static Object currentUser() {
        synchronized (LOCK) {
            lookUpOnce();
            return user;
        }
    }

    /** This user as the owner attribute view gives owners (a name look-up on POSIX systems). */
    static UserPrincipal currentUserPrincipal() {
        synchronized (LOCK) {
            lookUpOnce();
            return userPrincipal;
        }
    }

    private static void lookUpOnce() {
        if (userLookedUp) return;
        userLookedUp = true;
        Object[] found = lookUp();
        user = found[0];
        userPrincipal = (UserPrincipal) found[1];
    }

    /** This user as {@link #ownerOf(Path)} gives owners. */
    static Object lookUpUser() {
        return lookUp()[0];
    }

    /**
     * The owner of a file this process creates (owner-only, removed at once): in the
     * JDK's temporary directory, otherwise in the launcher's private one, where the
     * application would see it pass.
     */
    private static Object[] lookUp() {
        String launcherDirectory = System.getProperty("zelto.tempDir", "");
        String jdkDirectory = System.getProperty("java.io.tmpdir", "");
        for (String directory : new String[] {jdkDirectory, launcherDirectory}) {
            if (directory.isEmpty()) continue;
            try {
                Path probe = createProbe(Paths.get(directory));
                try {
                    Object owner = ownerOf(probe);
                    if (owner != null) return new Object[] {owner, Files.getOwner(probe, LinkOption.NOFOLLOW_LINKS)};
                } finally {
                    Files.deleteIfExists(probe);
                }
            } catch (IOException | RuntimeException e) {
                // try the next place
            }
        }
        return new Object[2];
    }

    /**
     * Creates a new owner-only file in {@code directory}. Its name need not be secret: the
     * file is created exclusively (an existing file or link of that name fails the
     * creation, never is used), so this needs no secure random numbers, whose set-up
     * (security providers, digests) cost a start some 250 classes and most of the
     * clean-up's time budget.
     */
    private static Path createProbe(Path directory) throws IOException {
        String unique = Long.toHexString(System.nanoTime()) + "-" + Long.toHexString(PROBES.incrementAndGet()) + "-"
                + Integer.toHexString(System.identityHashCode(LOCK));
        Path probe = directory.resolve(".zelto-owner-" + unique + ".tmp");
        if (!POSIX_PERMISSIONS) return Files.createFile(probe);
        return Files.createFile(probe, PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------")));
    }
}
