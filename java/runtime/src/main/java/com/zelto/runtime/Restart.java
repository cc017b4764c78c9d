package com.zelto.runtime;

import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;

/**
 * The application's side of a restart: the launcher gives, in {@code zelto.restartFile}, a file in its own
 * private temp directory; its presence when the VM has ended makes the launcher start its own executable again,
 * with its own arguments. That is all the request can say, so it cannot make the launcher run anything else.
 */
final class Restart {
    static final String REQUEST_FILE_PROPERTY = "zelto.restartFile";
    static final String RESTARTED_PROPERTY = "zelto.restarted";

    private Restart() {}

    static boolean possible() {
        return !LaunchState.property(REQUEST_FILE_PROPERTY).isEmpty();
    }

    static boolean isRestart() {
        return "true".equals(LaunchState.property(RESTARTED_PROPERTY));
    }

    /** Makes the request file; nothing when it is there already. */
    static void request() {
        String name = LaunchState.property(REQUEST_FILE_PROPERTY);
        if (name.isEmpty())
            throw new IllegalStateException("no restart: the application was not started by a Zelto launcher that"
                    + " can start it again");
        Path file = new File(name).toPath();
        try {
            Files.createFile(file);
        } catch (FileAlreadyExistsException e) {
            if (!Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS))
                throw new UncheckedIOException("the restart request " + file + " is not a file", e);
        } catch (IOException e) {
            throw new UncheckedIOException("the restart request " + file + " cannot be made", e);
        }
    }

    /** Saves the options first: a restart that could not take them along is not asked for. */
    static void request(UserVmOptions options) throws IOException {
        if (!possible()) request(); // throws, before anything is saved
        options.save();
        request();
    }

    /** Takes a request back. */
    static void cancel() throws IOException {
        String name = LaunchState.property(REQUEST_FILE_PROPERTY);
        if (!name.isEmpty()) Files.deleteIfExists(new File(name).toPath());
    }
}
