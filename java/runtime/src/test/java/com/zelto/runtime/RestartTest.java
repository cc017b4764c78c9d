package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

// The request side of a restart; the launcher's side (starting again once the VM has ended) is tested end to end.
class RestartTest {
    @TempDir Path dir;

    @AfterEach
    void forgetTheLauncher() {
        System.clearProperty(Restart.REQUEST_FILE_PROPERTY);
        System.clearProperty(Restart.RESTARTED_PROPERTY);
    }

    @Test
    void aRequestIsTheFileTheLauncherNamedAndCanBeTakenBack() throws IOException {
        Path request = dir.resolve("zelto.restart");
        System.setProperty(Restart.REQUEST_FILE_PROPERTY, request.toString());
        assertTrue(Zelto.canRestart());
        Zelto.requestRestart();
        assertTrue(Files.isRegularFile(request));
        Zelto.requestRestart(); // asking twice is asking once
        assertTrue(Files.isRegularFile(request));
        Zelto.cancelRestart();
        assertFalse(Files.exists(request));
    }

    @Test
    void withoutALauncherNothingIsAskedForAndNothingSaved() throws IOException {
        Path file = dir.resolve("app").resolve("app.vmoptions");
        UserVmOptions options = UserVmOptions.load(file.toString());
        options.set("-Xmx", "4g");
        assertFalse(Zelto.canRestart());
        assertThrows(IllegalStateException.class, Zelto::requestRestart);
        assertThrows(IllegalStateException.class, () -> Restart.request(options));
        assertFalse(Files.exists(file), "options are not saved for a restart that cannot come");
    }

    @Test
    void theOptionsAreSavedBeforeTheRequest() throws IOException {
        Path request = dir.resolve("zelto.restart");
        System.setProperty(Restart.REQUEST_FILE_PROPERTY, request.toString());
        Path file = dir.resolve("app").resolve("app.vmoptions");
        UserVmOptions options = UserVmOptions.load(file.toString());
        options.set("-Xmx", "4g");
        Restart.request(options);
        assertEquals(Arrays.asList("-Xmx4g"), Files.readAllLines(file, StandardCharsets.UTF_8));
        assertTrue(Files.isRegularFile(request));
    }

    @Test
    void optionsThatCannotBeSavedAskForNoRestart() throws IOException {
        Path request = dir.resolve("zelto.restart");
        System.setProperty(Restart.REQUEST_FILE_PROPERTY, request.toString());
        Files.write(dir.resolve("taken"), new byte[0]);
        UserVmOptions options = UserVmOptions.load(dir.resolve("taken").resolve("app.vmoptions").toString());
        options.set("-Xmx", "4g");
        assertThrows(IOException.class, () -> Restart.request(options));
        assertFalse(Files.exists(request));
    }

    @Test
    void aRequestThatCannotBeMadeSaysSo() {
        System.setProperty(Restart.REQUEST_FILE_PROPERTY, dir.resolve("gone").resolve("zelto.restart").toString());
        assertThrows(UncheckedIOException.class, Zelto::requestRestart);
    }

    @Test
    void aRestartedStartKnowsItIsOne() {
        assertFalse(Zelto.isRestart());
        System.setProperty(Restart.RESTARTED_PROPERTY, "true");
        assertTrue(Zelto.isRestart());
    }
}
