package com.zelto.runtime;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;

/**
 * Another process that holds a lock on a file, as a running launcher does on its
 * directory's lock file, until its standard input closes.
 */
final class LockHolder {
    private final Process process;

    private LockHolder(Process process) {
        this.process = process;
    }

    static LockHolder lock(Path file) throws Exception {
        String java = Paths.get(System.getProperty("java.home"), "bin", "java").toString();
        Process process = new ProcessBuilder(java, "-cp", System.getProperty("java.class.path"),
                LockHolder.class.getName(), file.toString()).redirectErrorStream(true).start();
        InputStream out = process.getInputStream();
        if (out.read() != 'L') throw new IllegalStateException("the lock holder did not take the lock");
        return new LockHolder(process);
    }

    void close() throws IOException {
        process.getOutputStream().close();
        try {
            process.waitFor();
        } catch (InterruptedException e) {
            process.destroyForcibly();
            Thread.currentThread().interrupt();
        }
    }

    public static void main(String[] args) throws Exception {
        try (FileChannel channel = FileChannel.open(new File(args[0]).toPath(), StandardOpenOption.CREATE,
                StandardOpenOption.WRITE)) {
            FileLock lock = channel.lock();
            System.out.print(lock.isValid() ? 'L' : '-');
            System.out.flush();
            while (System.in.read() >= 0) {
                // held until the test closes the pipe
            }
        }
    }
}
