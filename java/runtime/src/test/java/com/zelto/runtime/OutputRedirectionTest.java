package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.time.Duration;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class OutputRedirectionTest {
    @TempDir
    Path dir;

    private final ByteArrayOutputStream warnings = new ByteArrayOutputStream();
    private final PrintStream warningStream = new PrintStream(warnings, true);

    private static String read(Path file) throws Exception {
        return new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
    }

    private String warningText() {
        return new String(warnings.toByteArray(), StandardCharsets.UTF_8);
    }

    @Test
    void streamsGoToTheirFilesWithMissingParentsCreated() throws Exception {
        Path out = dir.resolve("logs/new/out.txt");
        Path err = dir.resolve("err.txt");
        Files.write(err, "old text\n".getBytes(StandardCharsets.UTF_8));
        OutputRedirection.Targets targets = OutputRedirection.open(out.toString(), err.toString(), false, warningStream);
        targets.out.println("to out");
        targets.err.println("to err");
        targets.out.close();
        targets.err.close();
        assertEquals("to out" + System.lineSeparator(), read(out));
        assertEquals("to err" + System.lineSeparator(), read(err));
        assertEquals("", warningText());
    }

    @Test
    void appendKeepsWhatWasThereInEachStreamsFile() throws Exception {
        Path out = dir.resolve("out.txt");
        Path err = dir.resolve("err.txt");
        Files.write(out, "old out\n".getBytes(StandardCharsets.UTF_8));
        Files.write(err, "old err\n".getBytes(StandardCharsets.UTF_8));
        OutputRedirection.Targets targets = OutputRedirection.open(out.toString(), err.toString(), true, warningStream);
        targets.out.print("new out");
        targets.err.print("new err");
        targets.out.close();
        targets.err.close();
        assertEquals("old out\nnew out", read(out));
        assertEquals("old err\nnew err", read(err));
    }

    @Test
    void appendToOneStreamLeavesTheOtherAsItWas() throws Exception {
        Path err = dir.resolve("err.txt");
        Files.write(err, "old\n".getBytes(StandardCharsets.UTF_8));
        OutputRedirection.Targets targets = OutputRedirection.open("", err.toString(), true, warningStream);
        assertNull(targets.out);
        targets.err.print("new");
        targets.err.close();
        assertEquals("old\nnew", read(err));
    }

    @Test
    void oneFileForBothStreamsIsOpenedOnce() throws Exception {
        Path both = dir.resolve("both.txt");
        OutputRedirection.Targets targets = OutputRedirection.open(both.toString(), both.toString(), false,
                warningStream);
        assertSame(targets.out, targets.err);
        targets.out.print("a");
        targets.err.print("b");
        targets.out.print("c");
        targets.out.close();
        assertEquals("abc", read(both));
    }

    @Test
    void aFileThatCannotBeOpenedLeavesTheStreamAndWarnsOnce() throws Exception {
        Path blocker = dir.resolve("blocker");
        Files.write(blocker, new byte[0]);
        String unopenable = blocker.resolve("below/out.txt").toString();
        OutputRedirection.Targets targets = OutputRedirection.open(unopenable, dir.toString(), false, warningStream);
        assertNull(targets.out);
        assertNull(targets.err);
        String text = warningText();
        assertTrue(text.contains(unopenable) && text.contains("standard output"), text);
        assertTrue(text.contains(dir.toString()) && text.contains("standard error"), text);
        assertEquals(2, text.split("\n").length, text);
    }

    @Test
    void noPathsNoRedirection() {
        OutputRedirection.Targets targets = OutputRedirection.open("", "", false, warningStream);
        assertNull(targets.out);
        assertNull(targets.err);
        assertEquals("", warningText());
    }

    private static void run(String... command) throws Exception {
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        process.getInputStream().close();
        assertEquals(0, process.waitFor(), String.join(" ", command));
    }

    private static String mode(Path path) throws Exception {
        return PosixFilePermissions.toString(Files.getPosixFilePermissions(path, LinkOption.NOFOLLOW_LINKS));
    }

    // Two spellings of one file: both streams go to the one stream, nothing is overwritten.
    @Test
    void oneFileThroughALinkedDirectoryIsOpenedOnce() throws Exception {
        Path logs = Files.createDirectory(dir.resolve("logs"));
        Files.createSymbolicLink(dir.resolve("samelogs"), logs);
        OutputRedirection.Targets targets = OutputRedirection.open(logs.resolve("both.txt").toString(),
                dir.resolve("samelogs").resolve("both.txt").toString(), false, warningStream);
        assertSame(targets.out, targets.err);
        targets.out.println("out");
        targets.err.println("err");
        targets.out.close();
        assertEquals("out\nerr\n", read(logs.resolve("both.txt")));
    }

    @Test
    void newFilesAndParentsAreTheUsersAlone() throws Exception {
        Path out = dir.resolve("new").resolve("deeper").resolve("out.txt");
        OutputRedirection.Targets targets = OutputRedirection.open(out.toString(), "", false, warningStream);
        targets.out.close();
        assertEquals("rw-------", mode(out));
        assertEquals("rwx------", mode(out.getParent()));
        assertEquals("rwx------", mode(out.getParent().getParent()));
    }

    /** A target the redirection must refuse, with the word its warning gives. */
    private void assertRefused(Path target, String reason) throws Exception {
        warnings.reset();
        OutputRedirection.Targets targets = assertTimeoutPreemptively(Duration.ofSeconds(30),
                () -> OutputRedirection.open(target.toString(), "", false, warningStream));
        assertNull(targets.out, target.toString());
        String text = warningText();
        assertTrue(text.contains(target.toString()) && text.contains(reason), text);
    }

    @Test
    void linksFifosSharedFilesAndSharedDirectoriesAreRefused() throws Exception {
        Path victim = Files.write(dir.resolve("victim.txt"), "victim's".getBytes(StandardCharsets.UTF_8));
        Path planted = dir.resolve("planted.log");
        Files.createSymbolicLink(planted, victim);
        assertRefused(planted, "link");
        assertEquals("victim's", read(victim));

        Path fifo = dir.resolve("fifo.log");
        run("mkfifo", fifo.toString());
        assertRefused(fifo, "not a regular file");

        Path shared = Files.write(dir.resolve("shared.log"), new byte[] {1});
        Files.setPosixFilePermissions(shared, PosixFilePermissions.fromString("rw-rw-rw-"));
        assertRefused(shared, "other users may write");
        assertEquals(1, Files.size(shared));

        Path open = Files.createDirectory(dir.resolve("open"));
        Files.setPosixFilePermissions(open, PosixFilePermissions.fromString("rwxrwxrwx"));
        assertRefused(open.resolve("app.log"), "another user may write");
        assertTrue(Files.notExists(open.resolve("app.log")));
    }

    // Like /tmp: a sticky directory that everybody may write takes a file directly in it, never another user's.
    @Test
    void aStickySharedDirectoryTakesTheUsersOwnFileOnly() throws Exception {
        Path sticky = Files.createDirectory(dir.resolve("sticky"));
        run("chmod", "1777", sticky.toString());
        assumeTrue(Integer.valueOf(0).equals(Files.getAttribute(sticky, "unix:uid")),
                "only a directory of root's is the shared kind");
        OutputRedirection.Targets targets = OutputRedirection.open(sticky.resolve("mine.log").toString(), "", false,
                warningStream);
        assertTrue(targets.out != null, warningText());
        targets.out.close();
        Path theirs = Files.write(sticky.resolve("theirs.log"), new byte[] {7});
        assumeTrue(OtherUser.giveAway(theirs), "only a privileged test run can make a file of another user");
        assertRefused(theirs, "another user");
        assertEquals(1, Files.size(theirs));
    }

    // The sticky bit keeps other users from replacing a file, never the directory's owner: in another
    // (non-root) user's sticky directory that everybody may write, they can swap the target for a link.
    @Test
    void aStickySharedDirectoryOfAnotherUserIsRefused() throws Exception {
        Path theirs = Files.createDirectory(dir.resolve("theirs"));
        run("chmod", "1777", theirs.toString());
        assumeTrue(OtherUser.giveAway(theirs), "only a privileged test run can make a directory of another user");
        assertRefused(theirs.resolve("app.log"), "a directory of another user");
        assertTrue(Files.notExists(theirs.resolve("app.log")));
    }

    // Another user's link or directory earlier on the way: a link in a shared place that names one of the user's
    // directories would make the output land there (the link's owner chose where), and a directory of theirs lets
    // them swap what is in it. Both are refused and nothing is made; the user's own link is followed.
    @Test
    void anotherUsersLinkOrDirectoryOnTheWayIsRefused() throws Exception {
        Path own = Files.createDirectory(dir.resolve("own"));
        Path theirLink = Files.createSymbolicLink(dir.resolve("their-link"), own);
        assumeTrue(OtherUser.giveAway(theirLink), "only a privileged test run can make a link of another user");
        assertRefused(theirLink.resolve("out.log"), "a link of another user");
        assertRefused(theirLink.resolve("deeper").resolve("out.log"), "a link of another user");
        assertTrue(Files.notExists(own.resolve("out.log")));
        assertTrue(Files.notExists(own.resolve("deeper")));

        Path theirDirectory = Files.createDirectory(dir.resolve("their-directory"));
        Path inside = Files.createDirectory(theirDirectory.resolve("inside"));
        assumeTrue(OtherUser.giveAway(theirDirectory), "only a privileged test run can make a directory of another user");
        assertRefused(inside.resolve("out.log"), "a directory of another user");
        assertTrue(Files.notExists(inside.resolve("out.log")));

        // The user's own link to a directory of another user's leads there, and is refused there.
        Path myLink = Files.createSymbolicLink(dir.resolve("my-link"), inside);
        assertRefused(myLink.resolve("out.log"), "a directory of another user");

        Path mine = Files.createSymbolicLink(dir.resolve("mine"), own);
        OutputRedirection.Targets targets = OutputRedirection.open(mine.resolve("out.log").toString(), "", false,
                warningStream);
        assertTrue(targets.out != null, warningText());
        targets.out.println("mine");
        targets.out.close();
        assertEquals("mine\n", read(own.resolve("out.log")));
    }

    // A hard link at the target is the user's own regular file by every test on its name;
    // written through (appended or truncated), it would take the output into the linked file.
    @Test
    void aHardLinkedTargetIsRefusedAndItsFileKept() throws Exception {
        Path bashrc = Files.write(dir.resolve("bashrc"), "keep me\n".getBytes(StandardCharsets.UTF_8));
        Path link = Files.createLink(dir.resolve("app.log"), bashrc);
        for (boolean append : new boolean[] {true, false}) {
            warnings.reset();
            OutputRedirection.Targets targets = OutputRedirection.open(link.toString(), link.toString(), append,
                    warningStream);
            assertNull(targets.out);
            assertNull(targets.err);
            assertTrue(warningText().contains("hard links"), warningText());
            assertEquals("keep me\n", read(bashrc));
        }
    }

    // The link count is the opened file's, read through its descriptor: a name changed after
    // the file was opened does not hide a second name of the opened file.
    @Test
    void theOpenedFileIsCheckedNotItsName() throws Exception {
        assumeTrue(Files.isDirectory(java.nio.file.Paths.get("/proc/self/fd")), "needs /proc/self/fd");
        Path first = Files.write(dir.resolve("first.log"), new byte[] {1});
        Object key = FileChecks.attributesOf(first).fileKey();
        try (java.nio.channels.FileChannel opened = java.nio.channels.FileChannel.open(first,
                java.nio.file.StandardOpenOption.WRITE)) {
            Files.move(first, dir.resolve("moved.log"));
            Files.createLink(dir.resolve("second.log"), dir.resolve("moved.log"));
            Files.write(first, new byte[] {2}); // a new single-named file under the old name
            Object[] found = FileChecks.openedFile(key);
            assertEquals(2, found.length);
            assertEquals(2, found[1]);
            assertEquals(1, Files.getAttribute(first, "unix:nlink"));
            assertEquals(0, FileChecks.openedFile(FileChecks.attributesOf(first).fileKey()).length);
            assertTrue(opened.isOpen());
        }
    }

    /**
     * Another user's hard link where the kernel lets anybody link to a file they can see
     * (fs.protected_hardlinks = 0, the kernel's default): in a shared sticky directory such
     * as /tmp, user 65534 links the victim's file under the redirection's name. Needs root
     * (to play both users and set the switch, which is restored).
     */
    @Test
    void anotherUsersHardLinkInASharedDirectoryIsRefused() throws Exception {
        Path sysctl = java.nio.file.Paths.get("/proc/sys/fs/protected_hardlinks");
        assumeTrue(Integer.valueOf(0).equals(Files.getAttribute(dir, "unix:uid")) && Files.isWritable(sysctl),
                "needs root and a writable fs.protected_hardlinks");
        String saved = read(sysctl).trim();
        try {
            Files.write(sysctl, "0".getBytes(StandardCharsets.UTF_8));
        } catch (java.io.IOException e) {
            assumeTrue(false, "fs.protected_hardlinks cannot be changed here: " + e);
        }
        try {
            Files.setPosixFilePermissions(dir, PosixFilePermissions.fromString("rwx--x--x"));
            Path bashrc = Files.write(dir.resolve("bashrc"), "keep me\n".getBytes(StandardCharsets.UTF_8));
            Path shared = Files.createDirectory(dir.resolve("shared"));
            run("chmod", "1777", shared.toString());
            Path planted = shared.resolve("app.log");
            run("setpriv", "--reuid", "65534", "--regid", "65534", "--clear-groups", "ln", bashrc.toString(),
                    planted.toString());
            warnings.reset();
            OutputRedirection.Targets targets = OutputRedirection.open(planted.toString(), "", true, warningStream);
            assertNull(targets.out);
            assertTrue(warningText().contains("hard links"), warningText());
            assertEquals("keep me\n", read(bashrc));
        } finally {
            Files.write(sysctl, saved.getBytes(StandardCharsets.UTF_8));
        }
    }

    // Umask 002 systems give each user a private group and make directories group-writable:
    // such a group holds nobody else, so its write permission is no other user's.
    @Test
    void aDirectoryWritableOnlyByTheUsersPrivateGroupIsTaken() throws Exception {
        Object me = FileChecks.currentUser();
        assumeTrue(me instanceof Integer, "needs numeric owners");
        Path logs = Files.createDirectory(dir.resolve("logs"));
        Files.setPosixFilePermissions(logs, PosixFilePermissions.fromString("rwxrwxr-x"));
        assumeTrue(FileChecks.groupIsUsersPrivate(logs), "the user's group here is not a private one");
        OutputRedirection.Targets targets = OutputRedirection.open(logs.resolve("app.log").toString(), "", false,
                warningStream);
        assertTrue(targets.out != null, warningText());
        targets.out.print("kept");
        targets.out.close();
        assertEquals("kept", read(logs.resolve("app.log")));

        // The same directory with a group that others share is refused, as before.
        Path shared = Files.createDirectory(dir.resolve("shared"));
        Files.setPosixFilePermissions(shared, PosixFilePermissions.fromString("rwxrwxr-x"));
        assumeTrue(setGroup(shared, 65534), "only a privileged test run can change the group");
        assertRefused(shared.resolve("app.log"), "another user may write");
    }

    private static boolean setGroup(Path file, int gid) {
        try {
            Files.setAttribute(file, "unix:gid", gid, LinkOption.NOFOLLOW_LINKS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }

    /** One case of the private-group rule: the account files and whether the group is private. */
    private static void assertPrivate(boolean expected, String passwd, String group) {
        assertEquals(expected, FileChecks.isPrivateGroup(1000, 1000, java.util.Arrays.asList(passwd.split("\n")),
                java.util.Arrays.asList(group.split("\n"))), passwd + " / " + group);
    }

    @Test
    void aPrivateGroupIsNamedForTheUserAndHoldsNobodyElse() {
        String ann = "ann:x:1000:1000::/home/ann:/bin/sh\n";
        assertPrivate(true, ann, "ann:x:1000:\n");
        assertPrivate(true, ann, "ann:x:1000:ann\n");
        assertPrivate(false, ann, "ann:x:1000:bob\n");
        assertPrivate(false, ann, "ann:x:1000:ann,bob\n");
        assertPrivate(false, ann, "staff:x:1000:\n");
        assertPrivate(false, ann + "bob:x:1001:1000::/home/bob:/bin/sh\n", "ann:x:1000:\n");
        assertPrivate(false, ann, "ann:x:1000:\nann2:x:1000:\n");
        assertPrivate(false, ann, "other:x:1001:\n");
        assertPrivate(false, "ann:x:1000:100::/home/ann:/bin/sh\n", "ann:x:1000:\n");
        assertPrivate(false, ann + "ann:x:1000:1000::/home/ann:/bin/sh\n", "ann:x:1000:\n");
        assertPrivate(false, "bob:x:1001:1001::/home/bob:/bin/sh\n", "ann:x:1000:\n");
        assertPrivate(false, ann + "+::::::\n", "ann:x:1000:\n");
        assertPrivate(false, ann, "ann:x:1000:\n+:::\n");
    }
}
