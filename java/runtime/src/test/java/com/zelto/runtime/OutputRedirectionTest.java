package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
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
}
