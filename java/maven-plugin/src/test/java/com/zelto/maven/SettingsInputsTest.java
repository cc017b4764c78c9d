package com.zelto.maven;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Instant;
import java.util.Arrays;
import java.util.HashSet;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class SettingsInputsTest {
    @TempDir
    Path dir;

    @Test
    void theKeysOfAConfigurationFileWithNumbersAsNames() throws Exception {
        Path file = dir.resolve("app.conf");
        String text = "# main.class = commented.Out\r\n  122 = com.example.Main\r\n\nversion.file=1.2\n"
                + "1000 =\nno equals sign\n  vm.options = -Dx=1 # not a comment\n";
        Files.write(file, text.getBytes(StandardCharsets.UTF_8));
        assertEquals(new HashSet<>(Arrays.asList("main.class", "version.file", "message.caption", "vm.options")),
                ConfigFileKeys.read(file));
    }

    @Test
    void outputTimestampAsTheArchiverReadsIt() throws ToolException {
        assertEquals(Instant.parse("2026-01-01T00:00:00Z"), OutputTimestamp.parse("2026-01-01T00:00:00Z").toInstant());
        assertEquals(Instant.parse("2026-01-01T00:00:00Z"), OutputTimestamp.parse("2026-01-01T02:00:00+02:00").toInstant());
        assertEquals(Instant.ofEpochSecond(1767225600), OutputTimestamp.parse("1767225600").toInstant());
        for (String off : new String[] {null, "", "a", " "}) assertNull(OutputTimestamp.parse(off));
        assertThrows(ToolException.class, () -> OutputTimestamp.parse("yesterday"));
    }

    @Test
    void fileKeysOfTheMapAreRelativeToTheProject() {
        File base = dir.toFile();
        assertEquals(new File(base, "art/app.ico").getAbsolutePath(), PathKeys.resolve("app.icon", "art/app.ico", base));
        assertEquals(new File(base, "x.jar").getAbsolutePath(), PathKeys.resolve("file", " x.jar ", base));
        assertEquals("/abs/m.xml", PathKeys.resolve("manifest.file", "/abs/m.xml", base));
        assertEquals("", PathKeys.resolve("splash.bitmap", "", base));
        assertEquals("lib/x.jar", PathKeys.resolve("working.dir", "lib/x.jar", base));
    }
}
