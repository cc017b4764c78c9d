package com.zelto.maven;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class KeyTableTest {
    @TempDir
    Path dir;

    /** The table of the builder this tree built (the test's system property zelto.builder names it). */
    private KeyTable builderTable() throws ToolException {
        String builder = System.getProperty("zelto.builder");
        assertNotNull(builder, "the system property zelto.builder names no builder");
        return KeyTable.fromBuilder(Paths.get(builder), dir.toFile());
    }

    @Test
    void theBuildersTableGivesNamesFilesAndPlatforms() throws ToolException {
        KeyTable keys = builderTable();
        String[][] names = {{"122", "main.class"}, {"0122", "main.class"}, {"1000", "message.caption"},
            {"main.path1", "redirect.stdout"}, {"main.flag", "redirect.append"}, {"payload.cache", "payload.cache"},
            {"no.such.key", "no.such.key"}, {"99999", "99999"}, {"+122", "+122"}, {"wide.122", "wide.122"}};
        for (String[] name : names) assertEquals(name[1], keys.canonical(name[0]), name[0]);
        for (String key : new String[] {"file", "app.icon", "manifest.file", "splash.bitmap", "splash.icon", "splash.image"})
            assertTrue(keys.readsFile(key), key);
        for (String key : new String[] {"redirect.stdout", "main.path1", "working.dir", "codepage", "no.such.key"})
            assertFalse(keys.readsFile(key), key);
        for (String key : new String[] {"codepage", "app.icon", "version.internal.name", "manifest.execution.level"}) {
            assertFalse(keys.serves(key, Target.LINUX), key);
            assertTrue(keys.serves(key, Target.WINDOWS), key);
        }
        for (String key : new String[] {"payload.cache", "file", "splash.bitmap", "main.flag", "122", "no.such.key"})
            assertTrue(keys.serves(key, Target.LINUX) && keys.serves(key, Target.WINDOWS), key);
    }

    /** A newer builder's key, with a member this plugin does not know, is used as the table describes it. */
    @Test
    void aKeyOnlyTheTableKnowsIsUsedAsItsRowSays() throws ToolException {
        KeyTable keys = KeyTable.parse("{\"format\": 1, \"since\": \"2.0\", \"keys\": [\n"
                + "  {\"name\": \"splash.sound\", \"kind\": \"resource\", \"number\": null, \"former\": [\"sound\"], "
                + "\"platform\": \"windows\", \"readsFile\": true, \"channels\": [1, 2.5, -3e2, true, {}]},\n"
                + "  {\"name\": \"dock.badge\", \"number\": 30001, \"platform\": \"macos\", \"meaning\": \"\\u00e9\\\"\"}\n"
                + "]}");
        File base = dir.toFile();
        assertEquals(new File(base, "a.wav").getAbsolutePath(), PathKeys.resolve(keys, "sound", "a.wav", base));
        assertEquals("splash.sound", keys.canonical("sound"));
        assertFalse(keys.serves("splash.sound", Target.LINUX));
        assertTrue(keys.serves("splash.sound", Target.WINDOWS));
        assertEquals("dock.badge", keys.canonical("30001"));
        assertFalse(keys.serves("30001", Target.LINUX) || keys.serves("dock.badge", Target.WINDOWS));
        assertEquals("app.icon", PathKeys.resolve(keys, "app.icon", "app.icon", base));
    }

    @Test
    void aListTheBuilderCannotHaveMeantIsRefused() {
        String[][] cases = {{"{\"format\": 2, \"keys\": []}", "its format is 2; this plugin reads format 1"},
            {"{\"keys\": []}", "its format is null; this plugin reads format 1"},
            {"{\"format\": 1}", "keys is not a JSON List"},
            {"{\"format\": 1, \"keys\": [{\"number\": 5}]}", "a key's name is not a JSON String"},
            {"{\"format\": 1, \"keys\": [}", "malformed JSON at character 23: unexpected text"},
            {"{\"format\": 1, \"keys\": []} x", "malformed JSON at character 26: text after the document"},
            {"{\"format\": 1, \"keys\": [\"\\q\"]}", "malformed JSON at character 26: unknown escape \\q"},
            {"usage: zelto-pack", "malformed JSON at character 0: unexpected text"}};
        for (String[] c : cases) {
            ToolException e = assertThrows(ToolException.class, () -> KeyTable.parse(c[0]), c[0]);
            assertEquals(c[1], e.getMessage(), c[0]);
        }
    }

    /** Builders of another version: one without the list, one with a list of a later shape. */
    @Test
    void anotherBuildersListIsAClearError() throws Exception {
        Path old = script("old", "echo \"zelto-pack: unknown argument '--list-keys'\" >&2; exit 2");
        ToolException e = assertThrows(ToolException.class, () -> KeyTable.fromBuilder(old, dir.toFile()));
        assertEquals("the builder " + old + " does not list its configuration keys (--list-keys): "
                + "zelto-pack: unknown argument '--list-keys'", e.getMessage());
        Path newer = script("newer", "echo '{\"format\": 2, \"keys\": {}}'");
        e = assertThrows(ToolException.class, () -> KeyTable.fromBuilder(newer, dir.toFile()));
        assertEquals("the key list of the builder " + newer + " cannot be read: its format is 2; this plugin reads "
                + "format 1", e.getMessage());
    }

    private Path script(String name, String body) throws Exception {
        Path file = dir.resolve(name);
        Files.write(file, ("#!/bin/sh\n" + body + "\n").getBytes(StandardCharsets.UTF_8));
        Files.setPosixFilePermissions(file, PosixFilePermissions.fromString("rwx------"));
        return file;
    }
}
