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
}
