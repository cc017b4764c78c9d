package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class FileChecksTest {
    @TempDir
    Path dir;

    // A command line can set user.name to anything; the process's own files stay its own.
    @Test
    void thisUserIsTheProcessNotTheUserNameProperty() throws Exception {
        Path mine = Files.write(dir.resolve("mine.txt"), new byte[] {1});
        String original = System.getProperty("user.name");
        for (String pretended : new String[] {"nobody", "root", "no-such-user-here", ""}) {
            System.setProperty("user.name", pretended);
            try {
                Object user = FileChecks.lookUpUser();
                assertNotNull(user, pretended);
                assertEquals(FileChecks.ownerOf(mine), user, pretended);
            } finally {
                System.setProperty("user.name", original);
            }
        }
        assertTrue(FileChecks.isOwnRegularFile(mine));
    }
}
