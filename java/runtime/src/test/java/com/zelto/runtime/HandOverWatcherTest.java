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

    private HandOverWatcher watcher(long stallMillis) {
        return new HandOverWatcher(file, new HandOverWatcher.Receiver() {
            @Override
            public void receive(String[] arguments) {
                received.add(Arrays.asList(arguments));
            }
        }, stallMillis);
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
            public void receive(String[] arguments) {
                fileThere.add(Files.exists(file));
            }
        }, NEVER_STALLS).check();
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
}
