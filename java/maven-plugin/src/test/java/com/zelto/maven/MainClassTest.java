package com.zelto.maven;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collections;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class MainClassTest {
    @TempDir
    Path dir;

    private Path jar(String name, String... entries) throws Exception {
        Path file = dir.resolve(name);
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(file))) {
            for (String entry : entries) {
                zip.putNextEntry(new ZipEntry(entry));
                zip.closeEntry();
            }
        }
        return file;
    }

    private static Map<String, String> map(String... pairs) {
        Map<String, String> result = new LinkedHashMap<>();
        for (int i = 0; i < pairs.length; i += 2) result.put(pairs[i], pairs[i + 1]);
        return result;
    }

    @Test
    void theStrongestSettingGivesTheMainClassAndNamesItsOrigin() throws Exception {
        KeyTable keys = KeyTable.parse(SettingsInputsTest.KEYS);
        File conf = dir.resolve("app.conf").toFile();
        Map<String, String> none = Collections.emptyMap();
        Object[][] cases = {
            {null, null, none, null, null, null, null},
            {" a.Jar ", null, none, null, null, "a.Jar", "the jar plugin's <archive><manifest><mainClass>"},
            {"a.Jar", conf, map("main.class", "b.File"), null, null, "b.File", "the <configFile> " + conf},
            {"a.Jar", null, map("main.class", "b.File"), null, null, "a.Jar", "the jar plugin's <archive><manifest><mainClass>"},
            {"a.Jar", conf, map("main.class", "b.File"), " c.Plugin", null, "c.Plugin", "the plugin's <mainClass>"},
            {"a.Jar", conf, none, "c.Plugin", map("main.class", "d.Config"), "d.Config", "the <config> entry <main.class> of the POM"},
            {"a.Jar", conf, none, "", map("message.caption", "x"), "a.Jar", "the jar plugin's <archive><manifest><mainClass>"},
        };
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            MainClassSetting setting = MainClassSetting.of((String) c[0], (File) c[1], (Map<String, String>) c[2],
                    (String) c[3], (Map<String, String>) c[4], keys);
            assertEquals(c[5], setting.value);
            assertEquals(c[6], setting.origin);
            assertEquals(c[5] != null, setting.isSet());
        }
    }

    @Test
    void theMainClassIsLookedForInEveryArchive() throws Exception {
        KeyTable keys = KeyTable.parse(SettingsInputsTest.KEYS);
        Map<String, Path> archives = new LinkedHashMap<>();
        archives.put("app.jar", jar("app.jar", "com/example/App.class", "META-INF/versions/11/com/example/Modern.class"));
        archives.put("lib.jar", jar("lib.jar", "org/lib/Util.class"));
        Map<String, String> none = Collections.emptyMap();
        for (String found : new String[] {"com.example.App", "org.lib.Util", "com.example.Modern"})
            assertNull(MainClassCheck.problem(MainClassSetting.of(found, null, none, null, null, keys), archives), found);
        assertEquals("the main class com.example.Nope is in none of the application's archives (app.jar, lib.jar): "
                        + "correct it in the POM, in the plugin's <mainClass> or the jar plugin's "
                        + "<archive><manifest><mainClass>\n(main.class comes from the plugin's <mainClass>)",
                MainClassCheck.problem(MainClassSetting.of("x.Y", null, none, "com.example.Nope", null, keys), archives));
        assertEquals("no main class is set for the launchers: set the plugin's <mainClass> or the jar plugin's "
                        + "<archive><manifest><mainClass> (a launcher packed with <noRuntime> needs none)",
                MainClassCheck.problem(MainClassSetting.of(null, null, none, " ", null, keys), archives));
        // A versioned entry must sit right below its release's folder; an archive that is no zip cannot be searched.
        archives.put("deep.jar", jar("deep.jar", "META-INF/versions/11/x/com/example/Deep.class"));
        MainClassSetting deep = MainClassSetting.of("com.example.Deep", null, none, null, null, keys);
        assertTrue(MainClassCheck.problem(deep, archives).startsWith("the main class com.example.Deep is in none"));
        Path notZip = dir.resolve("notes.zip");
        Files.write(notZip, "plain text".getBytes(StandardCharsets.UTF_8));
        archives.put("notes.zip", notZip);
        assertNull(MainClassCheck.problem(deep, archives));
    }

    @Test
    void aClassPathOfThePomMayHoldTheMainClass() throws Exception {
        KeyTable keys = KeyTable.parse(SettingsInputsTest.KEYS);
        Map<String, String> none = new HashMap<>();
        assertFalse(MainClassCheck.classPathBeyondArchives(null, none, keys));
        assertFalse(MainClassCheck.classPathBeyondArchives(map("vm.options", "-Xmx1g"), none, keys));
        assertTrue(MainClassCheck.classPathBeyondArchives(map("classpath", "S1lib"), none, keys));
        assertTrue(MainClassCheck.classPathBeyondArchives(null, map("classpath", "A1x.jar"), keys));
        assertTrue(MainClassCheck.classPathBeyondArchives(map("vm.options", "-Xmx1g -cp extra.jar"), none, keys));
    }
}
