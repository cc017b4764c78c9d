package com.zelto.runtime;

import java.nio.file.Path;
import java.util.concurrent.TimeUnit;

/**
 * Keeps a file from being deleted for a while, as a virus scanner holding it does on
 * Windows: the append-only attribute on Linux (a privileged run), or a directory
 * without write permission for an unprivileged one.
 */
final class Undeletable {
    private final String[] undo;

    private Undeletable(String[] undo) {
        this.undo = undo;
    }

    /** Null when neither way works here. */
    static Undeletable hold(Path file) throws Exception {
        if (run("chattr", "+a", file.toString()) && !file.toFile().delete())
            return new Undeletable(new String[] {"chattr", "-a", file.toString()});
        Path directory = file.toAbsolutePath().getParent();
        if (run("chmod", "u-w", directory.toString()) && file.toFile().exists() && !canDelete(file))
            return new Undeletable(new String[] {"chmod", "u+w", directory.toString()});
        run("chmod", "u+w", directory.toString());
        return null;
    }

    // Deleting as a probe would take the file away; a write-protected directory stops it for a non-root user.
    private static boolean canDelete(Path file) {
        return file.toAbsolutePath().getParent().toFile().canWrite();
    }

    void release() throws Exception {
        run(undo);
    }

    private static boolean run(String... command) throws Exception {
        try {
            Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
            process.getInputStream().close();
            return process.waitFor(20, TimeUnit.SECONDS) && process.exitValue() == 0;
        } catch (java.io.IOException e) {
            return false;
        }
    }
}
