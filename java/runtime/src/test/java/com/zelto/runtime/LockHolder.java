package com.zelto.runtime;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.util.concurrent.TimeUnit;

/**
 * A second process that holds a lock file, as a running application does: there,
 * {@code tryLock} returns null instead of throwing as it does inside one JVM.
 */
final class LockHolder {
    private final Process process;

    private LockHolder(Process process) {
        this.process = process;
    }

    /** Starts the holder and returns once it holds the lock on {@code lockFile}. */
    static LockHolder start(Path lockFile) throws IOException {
        String java = Paths.get(System.getProperty("java.home"), "bin", "java").toString();
        Process process = new ProcessBuilder(java, "-cp", System.getProperty("java.class.path"),
                LockHolder.class.getName(), lockFile.toString())
                                  .redirectError(ProcessBuilder.Redirect.INHERIT)
                                  .start();
        int ready = process.getInputStream().read();
        if (ready != 'L') {
            process.destroyForcibly();
            throw new IOException("the lock holder did not take the lock on " + lockFile);
        }
        return new LockHolder(process);
    }

    /** Ends the holder (closing its input lets it go) and waits for it. */
    void stop() throws IOException, InterruptedException {
        process.getOutputStream().close();
        if (!process.waitFor(30, TimeUnit.SECONDS)) process.destroyForcibly().waitFor();
    }

    /** The holder's own side: lock, say so, and keep the lock until the input closes. */
    public static void main(String[] arguments) throws IOException {
        try (FileChannel channel = FileChannel.open(Paths.get(arguments[0]), StandardOpenOption.CREATE,
                     StandardOpenOption.WRITE);
             FileLock lock = channel.lock()) {
            System.out.write(lock.isValid() ? 'L' : '-');
            System.out.flush();
            while (System.in.read() >= 0) {
            }
        }
    }
}
