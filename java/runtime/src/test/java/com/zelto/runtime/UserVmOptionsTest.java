package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class UserVmOptionsTest {
    @TempDir Path dir;

    private List<String> saved(Path file) throws IOException {
        return Files.readAllLines(file, StandardCharsets.UTF_8);
    }

    @Test
    void setsGetsAndRemovesByNameKeepingEveryOtherLine() throws IOException {
        Path file = dir.resolve("app").resolve("app.vmoptions");
        Files.createDirectories(file.getParent());
        Files.write(file, Arrays.asList("# mine", "-Xmx1g", "-Dtheme=light", "-include-options extra.vmoptions",
                "-Xmx2g", "-XX:+UseG1GC", "-Xms64m", "-XX:MaxMetaspaceSize=256m"), StandardCharsets.UTF_8);
        UserVmOptions options = UserVmOptions.load(file.toString());
        assertEquals("2g", options.get("-Xmx"), "the last line is the one the VM keeps");
        assertEquals("light", options.get("-Dtheme"));
        assertEquals("", options.get("-XX:+UseG1GC"));
        assertEquals("256m", options.get("-XX:MaxMetaspaceSize"));
        assertEquals("64m", options.get("-Xms"));
        assertNull(options.get("-Dth"), "a prefix of a name is another name");
        assertNull(options.get("-Xss"));

        options.set("-Xmx", "4g");
        options.set("-Dtheme", "dark mode");
        options.set("-Dnew", "1");
        options.remove("-XX:+UseG1GC");
        options.save();
        assertEquals(Arrays.asList("# mine", "-Xmx4g", "-Dtheme=dark mode", "-include-options extra.vmoptions",
                "-Xms64m", "-XX:MaxMetaspaceSize=256m", "-Dnew=1"), saved(file));
        assertEquals("4g", UserVmOptions.load(file.toString()).get("-Xmx"));
    }

    @Test
    void theFirstSaveMakesAPrivateFolderAndFileAndLeavesNothingElse() throws IOException {
        Path file = dir.resolve("cfg").resolve("com.example.App").resolve("app.vmoptions");
        UserVmOptions options = UserVmOptions.load(file.toString());
        assertNull(options.get("-Xmx"));
        options.set("-Xmx", "512m");
        options.save();
        assertEquals(Arrays.asList("-Xmx512m"), saved(file));
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(file.getParent())));
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(file)));
        assertEquals(1, file.getParent().toFile().list().length, "no staged file is left");
    }

    @Test
    void badNamesAndValuesAreRefusedAndNothingIsSavedWithoutALauncher() throws IOException {
        UserVmOptions options = UserVmOptions.load("");
        assertThrows(IllegalArgumentException.class, () -> options.set("Xmx", "1g"));
        assertThrows(IllegalArgumentException.class, () -> options.set("-Xmx", "1g\n-javaagent:evil.jar"));
        assertThrows(IllegalArgumentException.class, () -> options.set("-ea", "yes"));
        for (String size : new String[] {"4 g", "4gb", "", "-1g", "lots"}) {
            if (size.isEmpty()) continue; // the name alone is a valid line
            assertThrows(IllegalArgumentException.class, () -> options.set("-Xmx", size), size);
        }
        options.set("-Xmx", "1g");
        assertEquals("1g", options.get("-Xmx"));
        IOException refused = assertThrows(IOException.class, options::save);
        assertTrue(refused.getMessage().contains("not started by a Zelto launcher"));
    }

    // The application's folder as a link (to a folder of the user's, which the link's maker chose) or another
    // user's folder: the save is refused with its reason and writes nothing anywhere.
    @Test
    void aLinkedOrForeignFolderIsRefusedWithItsReason() throws IOException {
        Path elsewhere = Files.createDirectory(dir.resolve("elsewhere"));
        Path linked = Files.createSymbolicLink(dir.resolve("app"), elsewhere);
        UserVmOptions options = UserVmOptions.load(linked.resolve("launcher.vmoptions").toString());
        options.set("-Xmx", "300m");
        IOException refused = assertThrows(IOException.class, options::save);
        assertTrue(refused.getMessage().contains("is a link"), refused.getMessage());
        assertEquals(0, elsewhere.toFile().list().length, "nothing written through the link");

        Path foreign = Files.createDirectory(dir.resolve("foreign"));
        org.junit.jupiter.api.Assumptions.assumeTrue(OtherUser.giveAway(foreign),
                "only a privileged test run can make a folder of another user");
        UserVmOptions theirs = UserVmOptions.load(foreign.resolve("launcher.vmoptions").toString());
        theirs.set("-Xmx", "300m");
        refused = assertThrows(IOException.class, theirs::save);
        assertTrue(refused.getMessage().contains("another user's folder"), refused.getMessage());
        assertEquals(0, foreign.toFile().list().length, "nothing written into another user's folder");
    }

    // A file the launcher refuses to read (a link, or one others may write) is not taken over by a save.
    @Test
    void aFileTheLauncherWouldNotReadIsNotTakenOver() throws IOException {
        Path planted = dir.resolve("planted.vmoptions");
        Files.write(planted, Arrays.asList("-javaagent:/tmp/evil.jar"), StandardCharsets.UTF_8);
        Path link = dir.resolve("linked.vmoptions");
        Files.createSymbolicLink(link, planted);
        Path open = dir.resolve("open.vmoptions");
        Files.write(open, Arrays.asList("-javaagent:/tmp/evil.jar"), StandardCharsets.UTF_8);
        Files.setPosixFilePermissions(open, PosixFilePermissions.fromString("rw-rw-rw-"));
        for (Path file : new Path[] {link, open}) {
            UserVmOptions options = UserVmOptions.load(file.toString());
            assertNull(options.get("-javaagent:/tmp/evil.jar"), file.toString());
            options.set("-Xmx", "300m");
            options.save();
            assertEquals(Arrays.asList("-Xmx300m"), saved(file), file.toString());
            assertTrue(!Files.isSymbolicLink(file));
        }
        assertEquals(Arrays.asList("-javaagent:/tmp/evil.jar"), saved(planted), "the link's target is untouched");
    }

    @Test
    void theApiReadsTheFileTheLauncherNames() throws IOException {
        Path file = dir.resolve("app.vmoptions");
        Files.write(file, Arrays.asList("-Xmx3g"), StandardCharsets.UTF_8);
        System.setProperty("zelto.userVmOptions", file.toString());
        try {
            assertEquals("3g", Zelto.userVmOptions().get("-Xmx"));
            assertEquals(file.toString(), Zelto.userVmOptions().path());
        } finally {
            System.clearProperty("zelto.userVmOptions");
        }
        assertEquals("", Zelto.userVmOptions().path());
    }
}
