package com.zelto.runtime;

import java.io.BufferedOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;

/** Sends System.out and System.err to the files the launcher names. */
final class OutputRedirection {
    /** The streams to use; null where the stream stays as it was. */
    static final class Targets {
        final PrintStream out;
        final PrintStream err;

        Targets(PrintStream out, PrintStream err) {
            this.out = out;
            this.err = err;
        }
    }

    private OutputRedirection() {}

    /**
     * Opens the files (empty path: no redirection), creating missing parent
     * directories; both streams share one file when the paths are the same. A file
     * that cannot be opened gets one warning on {@code warnings} and no stream.
     */
    static Targets open(String outPath, String errPath, boolean append, PrintStream warnings) {
        PrintStream out = openFile(outPath, append, "standard output", warnings);
        PrintStream err;
        if (!errPath.isEmpty() && errPath.equals(outPath)) err = out;
        else err = openFile(errPath, append, "standard error", warnings);
        return new Targets(out, err);
    }

    /** Opens the targets and installs them. */
    static Targets apply(String outPath, String errPath, boolean append) {
        Targets targets = open(outPath, errPath, append, System.err);
        if (targets.out != null) System.setOut(targets.out);
        if (targets.err != null) System.setErr(targets.err);
        return targets;
    }

    private static PrintStream openFile(String path, boolean append, String stream, PrintStream warnings) {
        if (path.isEmpty()) return null;
        File file = new File(path);
        try {
            File parent = file.getAbsoluteFile().getParentFile();
            if (parent != null && !parent.isDirectory() && !parent.mkdirs() && !parent.isDirectory())
                throw new IOException("cannot create the directory " + parent);
            return new PrintStream(new BufferedOutputStream(new FileOutputStream(file, append)), true);
        } catch (IOException | SecurityException e) {
            warnings.println("Zelto: " + stream + " cannot be redirected to " + path + " (" + e.getMessage()
                    + "); it stays as it was");
            return null;
        }
    }
}
