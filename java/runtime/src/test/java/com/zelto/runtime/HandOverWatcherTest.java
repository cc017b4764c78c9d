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
import java.nio.file.attribute.FileTime;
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

    private boolean ending;

    private HandOverWatcher watcher(long stallMillis) {
        return new HandOverWatcher(file, new HandOverWatcher.Receiver() {
            @Override
            public void receive(HandOver handOver) {
                received.add(Arrays.asList(handOver.arguments));
                directories.add(handOver.workingDirectory);
            }
        }, stallMillis, new HandOverWatcher.Ending() {
            @Override
            public boolean begun() {
                return ending;
            }
        });
    }

    /** Two looks: a file of an older launcher is taken once a second look finds it unchanged. */
    private static void look(HandOverWatcher watcher) {
        watcher.check();
        watcher.check();
    }

    /** A file as the launcher writes it: the first line, the directory line and the exact records. */
    static byte[] exactFile(String line, String directory, String... arguments) {
        StringBuilder text = new StringBuilder(line).append('\n');
        text.append(directory == null || directory.indexOf('\n') >= 0 ? "" : directory).append('\n');
        text.append(HandOverFile.EXACT_MARKER).append('\n');
        for (String argument : arguments) text.append('a').append(argument.length()).append(':').append(argument).append('\n');
        if (directory != null) text.append('d').append(directory.length()).append(':').append(directory).append('\n');
        text.append("end\n");
        return unitBytes(text.toString());
    }

    // Unit by unit: an unpaired surrogate stays itself (the charset would replace it).
    private static byte[] unitBytes(String text) {
        byte[] bytes = new byte[2 * text.length()];
        for (int i = 0; i < text.length(); i++) {
            bytes[2 * i] = (byte) text.charAt(i);
            bytes[2 * i + 1] = (byte) (text.charAt(i) >> 8);
        }
        return bytes;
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
        look(watcher(NEVER_STALLS));
        assertEquals(Arrays.asList(Arrays.asList("open", "my file.txt", "say \"hi\"", "C:\\dir\\", "\u00e9t\u00e9",
                "\ud83d\ude00")), received);
        assertFalse(Files.exists(file));
        assertEquals("", reportText());
    }

    @Test
    void theFileIsGoneBeforeItsArgumentsAreDelivered() throws Exception {
        // A receiver that is slow or throws must not find the file again on the next look.
        final List<Boolean> fileThere = new ArrayList<Boolean>();
        Files.write(file, exactFile("once", null, "once"));
        new HandOverWatcher(file, new HandOverWatcher.Receiver() {
            @Override
            public void receive(HandOver handOver) {
                fileThere.add(Files.exists(file));
            }
        }, NEVER_STALLS).check();
        assertEquals(Arrays.asList(false), fileThere);
    }

    @Test
    void anEmptyLineHandsOverNoArguments() throws Exception {
        Files.write(file, utf16le("\n"));
        look(watcher(NEVER_STALLS));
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
        look(watcher);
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
        look(watcher);
        assertEquals(Arrays.asList(Arrays.asList("next")), received);
    }

    @Test
    void invalidUtf16BecomesReplacementCharacters() throws Exception {
        byte[] bytes = {'a', 0, 0x00, (byte) 0xD8, ' ', 0, 0x00, (byte) 0xDC, 'b', 0, '\n', 0};
        Files.write(file, bytes);
        look(watcher(NEVER_STALLS));
        assertEquals(Arrays.asList(Arrays.asList("a\ufffd", "\ufffdb")), received);
    }

    @Test
    void aMegabyteLineArrivesWhole() throws Exception {
        StringBuilder line = new StringBuilder();
        while (line.length() < 512 * 1024) line.append("word").append(line.length() % 7 == 0 ? " " : "");
        String text = line.toString();
        Files.write(file, utf16le(text + "\n"));
        look(watcher(NEVER_STALLS));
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
        look(watcher);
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
        look(watcher(NEVER_STALLS));
        assertEquals(Arrays.asList(Arrays.asList("open", "my file.txt")), received);
        assertEquals(Arrays.asList("/home/\u00e9t\u00e9/docs"), directories);
        Files.write(file, utf16le("older launcher\n"));
        look(watcher(NEVER_STALLS));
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

    // Neither a clock set back nor a file time from before this instance started makes a hand-over stale: a
    // file left for an earlier process with this one's id is removed by the launcher before this process can be
    // reached. A moment before the start counts as much as a day: a start time computed from the process's
    // ticks since boot is only exact to the tick, and a later start may write just as this one takes the name.
    @Test
    void aFileWithATimeBeforeThisInstanceStartedIsStillTaken() throws Exception {
        long started = java.lang.management.ManagementFactory.getRuntimeMXBean().getStartTime();
        long[] fileTimes = {System.currentTimeMillis() - 24L * 3600 * 1000, started - 1000, started - 1};
        for (long fileTime : fileTimes) {
            received.clear();
            reports.reset();
            Files.write(file, exactFile("written before this instance started", "/w", "written", "back"));
            Files.setLastModifiedTime(file, FileTime.fromMillis(fileTime));
            watcher(NEVER_STALLS).check();
            assertEquals(Arrays.asList(Arrays.asList("written", "back")), received, "file time " + fileTime);
            assertFalse(Files.exists(file));
            assertEquals("", reportText());
        }
    }

    @Test
    void exactRecordsDeliverEveryArgumentAndTheDirectoryAsTheyWere() throws Exception {
        String[][] table = {
            {"line1\nline2", "other", "third arg"},
            {"cr\rlf\r\n", "\ttab", " ", "", "both \"kinds\" of 'quote'"},
            {"\u00e9t\u00e9 \u4e2d", "\ud83d\ude00", "lone \ud800 high", "lone \udc00 low", "C:\\dir\\"},
            {"notes\n/tmp/mal"},
            {},
        };
        String[] places = {"/home/u/docs", "/tmp/two\nlines", "C:\\w d", null, ""};
        for (int i = 0; i < table.length; i++) {
            // The first line says something else: the records take precedence.
            Files.write(file, exactFile("decoy", places[i], table[i]));
            watcher(NEVER_STALLS).check();
            assertArrayEquals(table[i], received.get(i).toArray(new String[0]), "case " + i);
            assertEquals(places[i], directories.get(i), "case " + i);
            assertFalse(Files.exists(file));
            assertFalse(Files.exists(dir.resolve(file.getFileName() + HandOverWatcher.TAKEN_SUFFIX)));
        }
        assertEquals("", reportText());
    }

    @Test
    void everyPrefixOfAnExactFileWaitsForTheRestAndTheWholeIsTakenAtOnce() throws Exception {
        byte[] whole = exactFile("a \"b c\"", "/d\ne", "a", "b c", "x\ny");
        HandOverWatcher watcher = watcher(NEVER_STALLS);
        for (int n = 0; n < whole.length; n++) {
            Files.write(file, Arrays.copyOf(whole, n));
            watcher.check();
            assertTrue(received.isEmpty(), "prefix of " + n + " bytes");
            assertTrue(Files.exists(file), "prefix of " + n + " bytes");
        }
        Files.write(file, whole);
        watcher.check();
        assertEquals(Arrays.asList(Arrays.asList("a", "b c", "x\ny")), received);
        assertEquals(Arrays.asList("/d\ne"), directories);
        assertEquals("", reportText());
    }

    @Test
    void aDamagedExactFileIsRemovedUnreadAndReported() throws Exception {
        String head = "x\n\n" + HandOverFile.EXACT_MARKER + "\n";
        String[] damaged = {head + "a5:abc\nend\n", head + "q1:x\nend\n", head + "a1:x\nend\nmore\n",
            head + "ax:1\nend\n", head + "d1:a\nd1:b\nend\n", head + "a1:x\nenx\n"};
        for (String text : damaged) {
            Files.write(file, utf16le(text));
            watcher(NEVER_STALLS).check();
            assertFalse(Files.exists(file), text);
        }
        assertTrue(received.isEmpty());
        assertTrue(reportText().contains("damaged"), reportText());
    }

    @Test
    void aHandOverIsLeftInPlaceOnceTheVmHasBegunToEnd() throws Exception {
        Files.write(file, exactFile("late", null, "late"));
        HandOverWatcher watcher = watcher(NEVER_STALLS);
        ending = true;
        watcher.check();
        watcher.check();
        assertTrue(received.isEmpty());
        assertTrue(Files.exists(file));
        String report = reportText();
        assertTrue(report.contains("ending"), report);
        assertEquals(report.indexOf("Zelto:"), report.lastIndexOf("Zelto:"), report);
    }

    @Test
    void theVmIsNotEndingWhileItRuns() {
        assertFalse(HandOverWatcher.vmEnding());
    }

    @Test
    void aReaderOfTheFirstLineGetsItFromAnExactFile() throws Exception {
        assertEquals("open \"my file\"", HandOverFile.line(exactFile("open \"my file\"", "/w", "open", "my file")));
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
        }, NEVER_STALLS);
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
