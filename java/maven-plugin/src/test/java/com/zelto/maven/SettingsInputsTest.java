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

    /** A table as the builder prints it, cut to the keys these tests use. */
    static final String KEYS = "{\"format\": 1, \"keys\": [\n"
            + "  {\"name\": \"classpath\", \"kind\": \"key\", \"number\": 121, \"former\": [], \"platform\": \"any\", \"readsFile\": false},\n"
            + "  {\"name\": \"main.class\", \"kind\": \"key\", \"number\": 122, \"former\": [], \"platform\": \"any\", \"readsFile\": false},\n"
            + "  {\"name\": \"message.caption\", \"kind\": \"key\", \"number\": 1000, \"former\": [], \"platform\": \"any\", \"readsFile\": false},\n"
            + "  {\"name\": \"redirect.append\", \"kind\": \"key\", \"number\": 106, \"former\": [\"main.flag\"], \"platform\": \"any\", \"readsFile\": false},\n"
            + "  {\"name\": \"app.icon\", \"kind\": \"builder\", \"number\": null, \"former\": [], \"platform\": \"windows\", \"readsFile\": true},\n"
            + "  {\"name\": \"manifest.file\", \"kind\": \"builder\", \"number\": null, \"former\": [], \"platform\": \"windows\", \"readsFile\": true},\n"
            + "  {\"name\": \"splash.bitmap\", \"kind\": \"resource\", \"number\": null, \"former\": [], \"platform\": \"any\", \"readsFile\": true},\n"
            + "  {\"name\": \"file\", \"kind\": \"file\", \"number\": null, \"former\": [], \"platform\": \"any\", \"readsFile\": true}\n"
            + "]}\n";

    @Test
    void theKeysOfAConfigurationFileWithNumbersAndFormerNamesAsNames() throws Exception {
        Path file = dir.resolve("app.conf");
        String text = "# main.class = commented.Out\r\n  122 = com.example.Main\r\n\nversion.file=1.2\n"
                + "01000 =\nno equals sign\n  vm.options = -Dx=1 # not a comment\nmain.flag = 1\n";
        Files.write(file, text.getBytes(StandardCharsets.UTF_8));
        assertEquals(new HashSet<>(Arrays.asList("main.class", "version.file", "message.caption", "vm.options",
                "redirect.append")), ConfigFileKeys.read(file, KeyTable.parse(KEYS)));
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
    void fileKeysOfTheMapAreRelativeToTheProject() throws ToolException {
        File base = dir.toFile();
        KeyTable keys = KeyTable.parse(KEYS);
        assertEquals(new File(base, "art/app.ico").getAbsolutePath(), PathKeys.resolve(keys, "app.icon", "art/app.ico", base));
        assertEquals(new File(base, "x.jar").getAbsolutePath(), PathKeys.resolve(keys, "file", " x.jar ", base));
        assertEquals("/abs/m.xml", PathKeys.resolve(keys, "manifest.file", "/abs/m.xml", base));
        assertEquals("", PathKeys.resolve(keys, "splash.bitmap", "", base));
        assertEquals("lib/x.jar", PathKeys.resolve(keys, "working.dir", "lib/x.jar", base));
    }

    @Test
    void aKeyTheConfigMapGivesTwiceIsRefused() throws ToolException {
        KeyTable keys = KeyTable.parse(KEYS);
        RepeatedKeys.requireUnique(Arrays.asList("file", "main.class", "no.such.key", "main.flag"), keys);
        String[][] cases = {
            {"file", "main.class", "file"},
            {"main.flag", "redirect.append"},
            {"no.such.key", "no.such.key"},
        };
        String[] expected = {
            "<config> gives the key file 2 times (<file>, <file>), and Maven would keep only the last: give it once; "
                    + "list several files in <files><file>...</file></files>",
            "<config> gives the key redirect.append 2 times (<main.flag>, <redirect.append>), and Maven would keep "
                    + "only the last: give it once",
            "<config> gives the key no.such.key 2 times (<no.such.key>, <no.such.key>), and Maven would keep only "
                    + "the last: give it once",
        };
        for (int i = 0; i < cases.length; i++) {
            String[] names = cases[i];
            ToolException e = assertThrows(ToolException.class, () -> RepeatedKeys.requireUnique(Arrays.asList(names), keys));
            assertEquals(expected[i], e.getMessage());
        }
    }
}
