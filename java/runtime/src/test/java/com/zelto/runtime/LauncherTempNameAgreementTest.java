package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/**
 * The launcher builds its temp directories' names from the parts in its catalogue
 * (src/catalogue/TempDirectoryName.h, named by the property zelto.test.tempNameHeader);
 * the library must recognise every name made from them, and only those.
 */
class LauncherTempNameAgreementTest {
    private static String part(String header, String name) {
        Matcher m = Pattern.compile("inline constexpr char " + name + "\\[\\] = \"([^\"]*)\";").matcher(header);
        assertTrue(m.find(), name + " is not in the launcher's definition");
        return m.group(1);
    }

    private static String header() throws IOException {
        String path = System.getProperty("zelto.test.tempNameHeader");
        assertNotNull(path, "the property zelto.test.tempNameHeader names no header");
        return new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
    }

    @Test
    void namesMadeFromTheLaunchersPartsAreRecognisedAndOthersAreNot() throws IOException {
        String header = header();
        String prefix = part(header, "kFilePrefix");
        String ending = part(header, "kFileEnding");
        String mark = part(header, "kDirectoryMark");
        String handOverPrefix = part(header, "kHandOverPrefix");
        // The unique parts Windows (hexadecimal) and the POSIX build (letters and digits) give a temporary file;
        // the number is any unsigned 32-bit one.
        for (String unique : new String[] {"1A2B", "aZ09xQ", "0"})
            for (String number : new String[] {"0", "7", "4294967295"}) {
                String name = prefix + unique + ending + mark + number;
                assertTrue(LauncherTempDirectories.isLauncherName(name), name);
            }
        String[] notLaunchers = {prefix + "1A2B" + ending, prefix + "1A2B" + ending + mark,
                prefix + ending + mark + "1", "x" + prefix + "1A2B" + ending + mark + "1",
                prefix + "1A2B" + ending + mark + "1x", handOverPrefix + "123" + ending};
        for (String name : notLaunchers) assertFalse(LauncherTempDirectories.isLauncherName(name), name);
    }
}
