package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class HandOverWatcherTest {
    private static final long NEVER_STALLS = Long.MAX_VALUE / 2;

    @TempDir
    Path dir;

    private final List<List<String>> received = new ArrayList<List<String>>();
    private final ByteArrayOutputStream reports = new ByteArrayOutputStream();
    private PrintStream originalErr;
    private Path file;

    @BeforeEach
    void captureReports() {
        originalErr = System.err;
        System.setErr(new PrintStream(reports, true));
        file = dir.resolve("zto_p1234.tmp");
    }

    @AfterEach
    void restoreReports() {
        System.setErr(originalErr);
    }

    private final List<String> directories = new ArrayList<String>();

    private HandOverWatcher watcher(long stallMillis) {
        return watcher(stallMillis, 0);
    }

    private HandOverWatcher watcher(long stallMillis, long instanceStartMillis) {
        return new HandOverWatcher(file, new HandOverWatcher.Receiver() {
            @Override
            public void receive(HandOver handOver) {
                received.add(Arrays.asList(handOver.arguments));
                directories.add(handOver.workingDirectory);
            }
        }, stallMillis, instanceStartMillis);
    }

    private static byte[] utf16le(String text) {
        return text.getBytes(StandardCharsets.UTF_16LE);
    }

    private String reportText() {
        return new String(reports.toByteArray(), StandardCharsets.UTF_8);
    }

    @Test
    void aCompleteFileIsSplitWithTheLaunchersRulesAndDeleted() throws Exception {
        Files.write(file, utf16le("open \"my file.txt\" 'say \"hi\"' C:\\dir\\ \u00e9t\u00e9 \ud83d\ude00\n"));
        watcher(NEVER_STALLS).check();
        assertEquals(Arrays.asList(Arrays.asList("open", "my file.txt", "say \"hi\"", "C:\\dir\\", "\u00e9t\u00e9",
                "\ud83d\ude00")), received);
        assertFalse(Files.exists(file));
        assertEquals("", reportText());
    }

    @Test
    void theFileIsGoneBeforeItsArgumentsAreDelivered() throws Exception {
        // A receiver that is slow or throws must not find the file again on the next look.
        final List<Boolean> fileThere = new ArrayList<Boolean>();
        Files.write(file, utf16le("once\n"));
        new HandOverWatcher(file, new HandOverWatcher.Receiver() {
            @Override
            public void receive(HandOver handOver) {
                fileThere.add(Files.exists(file));
            }
        }, NEVER_STALLS, 0).check();
        assertEquals(Arrays.asList(false), fileThere);
    }

    @Test
    void anEmptyLineHandsOverNoArguments() throws Exception {
        Files.write(file, utf16le("\n"));
        watcher(NEVER_STALLS).check();
        assertEquals(1, received.size());
        assertTrue(received.get(0).isEmpty());
    }

    @Test
    void aFileStillBeingWrittenIsRetriedAndNeverDeletedUnread() throws Exception {
        HandOverWatcher watcher = watcher(NEVER_STALLS);
        for (byte[] partial : new byte[][] {new byte[0], utf16le("a b"), Arrays.copyOf(utf16le("a b\n"), 7)}) {
            Files.write(file, partial);
            watcher.check();
            watcher.check();
            assertTrue(Files.exists(file));
            assertTrue(received.isEmpty());
        }
        Files.write(file, utf16le("a b\n"));
        watcher.check();
        assertEquals(Arrays.asList(Arrays.asList("a", "b")), received);
        assertFalse(Files.exists(file));
    }

    @Test
    void aFileWhoseWriterStoppedIsRemovedAndReported() throws Exception {
        Files.write(file, utf16le("never finished"));
        HandOverWatcher watcher = watcher(0);
        watcher.check();
        assertFalse(Files.exists(file));
        assertTrue(received.isEmpty());
        assertTrue(reportText().contains(file.toString()), reportText());
    }

    @Test
    void anUnclosedQuoteDeliversNothingIsReportedOnceAndTheWatcherGoesOn() throws Exception {
        HandOverWatcher watcher = watcher(NEVER_STALLS);
        Files.write(file, utf16le("it's\n"));
        watcher.check();
        watcher.check();
        assertFalse(Files.exists(file));
        assertTrue(received.isEmpty());
        String report = reportText();
        assertTrue(report.contains("it's"), report);
        assertEquals(report.indexOf("Zelto:"), report.lastIndexOf("Zelto:"), report);
        Files.write(file, utf16le("next\n"));
        watcher.check();
        assertEquals(Arrays.asList(Arrays.asList("next")), received);
    }

    @Test
    void invalidUtf16BecomesReplacementCharacters() throws Exception {
        byte[] bytes = {'a', 0, 0x00, (byte) 0xD8, ' ', 0, 0x00, (byte) 0xDC, 'b', 0, '\n', 0};
        Files.write(file, bytes);
        watcher(NEVER_STALLS).check();
        assertEquals(Arrays.asList(Arrays.asList("a\ufffd", "\ufffdb")), received);
    }

    @Test
    void aMegabyteLineArrivesWhole() throws Exception {
        StringBuilder line = new StringBuilder();
        while (line.length() < 512 * 1024) line.append("word").append(line.length() % 7 == 0 ? " " : "");
        String text = line.toString();
        Files.write(file, utf16le(text + "\n"));
        watcher(NEVER_STALLS).check();
        List<String> expected = new ArrayList<String>();
        ArgumentSplitter.split(text, expected);
        assertEquals(Arrays.asList(expected), received);
        assertFalse(Files.exists(file));
    }

    @Test
    void noFileAndAFileThatComesAndGoesAreHarmless() throws Exception {
        HandOverWatcher watcher = watcher(0);
        watcher.check();
        Files.write(file, utf16le("half"));
        Files.delete(file);
        watcher.check();
        Files.write(file, utf16le("whole\n"));
        watcher.check();
        assertEquals(Arrays.asList(Arrays.asList("whole")), received);
        assertEquals("", reportText());
    }

    @Test
    void aLinkInPlaceOfTheFileIsNeitherFollowedNorRemoved() throws Exception {
        Path target = dir.resolve("elsewhere.txt");
        byte[] content = utf16le("secret\n");
        Files.write(target, content);
        Files.createSymbolicLink(file, target);
        HandOverWatcher watcher = watcher(0);
        watcher.check();
        watcher.check();
        assertTrue(received.isEmpty());
        assertTrue(Files.isSymbolicLink(file));
        assertArrayEquals(content, Files.readAllBytes(target));
        String report = reportText();
        assertTrue(report.contains("not a file of this user"), report);
        assertEquals(report.indexOf("Zelto:"), report.lastIndexOf("Zelto:"), report);
    }

    @Test
    void aFileOfAnotherUserIsLeftUnread() throws Exception {
        Files.write(file, utf16le("planted\n"));
        assumeTrue(OtherUser.giveAway(file), "only a privileged test run can make a file of another user");
        watcher(0).check();
        assertTrue(received.isEmpty());
        assertTrue(Files.exists(file));
    }

    @Test
    void aSecondLineGivesTheWorkingDirectoryAndAFirstLineReaderSeesOnlyTheArguments() throws Exception {
        byte[] bytes = utf16le("open \"my file.txt\"\n/home/\u00e9t\u00e9/docs\n");
        assertEquals("open \"my file.txt\"", HandOverFile.line(bytes));
        Files.write(file, bytes);
        watcher(NEVER_STALLS).check();
        assertEquals(Arrays.asList(Arrays.asList("open", "my file.txt")), received);
        assertEquals(Arrays.asList("/home/\u00e9t\u00e9/docs"), directories);
        Files.write(file, utf16le("older launcher\n"));
        watcher(NEVER_STALLS).check();
        assertEquals(Arrays.asList("/home/\u00e9t\u00e9/docs", null), directories);
    }

    @Test
    void aFileThatCannotBeDeletedYetIsTakenOnceItCanBe() throws Exception {
        Files.write(file, utf16le("first\n"));
        HandOverWatcher watcher = watcher(NEVER_STALLS);
        Undeletable held = Undeletable.hold(file);
        assumeTrue(held != null, "this system offers no way to keep a file from being deleted");
        try {
            watcher.check();
            watcher.check();
            assertTrue(Files.exists(file));
            assertTrue(received.isEmpty());
        } finally {
            held.release();
        }
        watcher.check();
        watcher.check();
        assertFalse(Files.exists(file));
        assertEquals(Arrays.asList(Arrays.asList("first")), received);
        String report = reportText();
        assertEquals(report.indexOf("Zelto:"), report.lastIndexOf("Zelto:"), report);
    }

    @Test
    void aFileLargerThanTheLimitIsRemovedUnread() throws Exception {
        byte[] huge = new byte[(int) HandOverWatcher.MAX_BYTES + 2];
        Arrays.fill(huge, (byte) 'a');
        huge[huge.length - 2] = '\n';
        huge[huge.length - 1] = 0;
        Files.write(file, huge);
        watcher(NEVER_STALLS).check();
        assertTrue(received.isEmpty());
        assertFalse(Files.exists(file));
        assertTrue(reportText().contains("larger than"), reportText());
    }

    @Test
    void aFileFromBeforeThisInstanceStartedIsRemovedUnread() throws Exception {
        Files.write(file, utf16le("meant for an earlier process\n"));
        long written = Files.getLastModifiedTime(file).toMillis();
        watcher(NEVER_STALLS, written + HandOverWatcher.START_TOLERANCE_MILLIS + 60000).check();
        assertTrue(received.isEmpty());
        assertFalse(Files.exists(file));
        assertTrue(reportText().contains("before this application started"), reportText());
        Files.write(file, utf16le("fresh\n"));
        watcher(NEVER_STALLS, written - 1000).check();
        assertEquals(Arrays.asList(Arrays.asList("fresh")), received);
    }

    @Test
    void theWatcherThreadOutlivesErrorsAndReportsOnce() throws Exception {
        final List<List<String>> taken = new ArrayList<List<String>>();
        HandOverWatcher watcher = new HandOverWatcher(file, new HandOverWatcher.Receiver() {
            @Override
            public void receive(HandOver handOver) {
                if (handOver.arguments[0].startsWith("fail")) throw new StackOverflowError("from the receiver");
                synchronized (taken) {
                    taken.add(Arrays.asList(handOver.arguments));
                }
            }
        }, NEVER_STALLS, 0);
        Thread thread = new Thread(watcher, "watcher under test");
        thread.setDaemon(true);
        thread.start();
        try {
            for (String word : new String[] {"fail1", "fail2", "after"}) {
                Files.write(file, utf16le(word + "\n"));
                long deadline = System.currentTimeMillis() + 20000;
                while (Files.exists(file) && System.currentTimeMillis() < deadline) Thread.sleep(10);
            }
            long deadline = System.currentTimeMillis() + 20000;
            while (System.currentTimeMillis() < deadline) {
                synchronized (taken) {
                    if (!taken.isEmpty()) break;
                }
                Thread.sleep(10);
            }
            assertTrue(thread.isAlive());
            synchronized (taken) {
                assertEquals(Arrays.asList(Arrays.asList("after")), taken);
            }
            String report = reportText();
            assertTrue(report.contains("StackOverflowError"), report);
            assertEquals(report.indexOf("Zelto:"), report.lastIndexOf("Zelto:"), report);
        } finally {
            thread.interrupt();
            thread.join(5000);
        }
    }
}
