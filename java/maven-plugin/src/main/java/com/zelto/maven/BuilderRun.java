package com.zelto.maven;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.Charset;
import java.util.ArrayList;
import java.util.List;

/** One run of the builder: its exit code and the lines it printed. */
final class BuilderRun {
    private static final String WARNING = "zelto-pack: warning: ";

    final int exitCode;
    final List<String> lines;

    private BuilderRun(int exitCode, List<String> lines) {
        this.exitCode = exitCode;
        this.lines = lines;
    }

    /** Runs {@code command} in {@code directory} and waits for it. */
    static BuilderRun run(List<String> command, File directory) throws ToolException {
        ProcessBuilder builder = new ProcessBuilder(command).directory(directory).redirectErrorStream(true);
        builder.redirectInput(ProcessBuilder.Redirect.from(new File(File.separatorChar == '\\' ? "NUL" : "/dev/null")));
        try {
            Process process = builder.start();
            byte[] output = readAll(process.getInputStream());
            int exitCode = process.waitFor();
            String text = new String(output, Charset.defaultCharset());
            List<String> lines = new ArrayList<>();
            for (String line : text.split("\r?\n")) if (!line.isEmpty()) lines.add(line);
            return new BuilderRun(exitCode, lines);
        } catch (IOException e) {
            throw new ToolException("cannot run the builder " + command.get(0) + ": " + e.getMessage());
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new ToolException("interrupted while the builder ran");
        }
    }

    List<String> warnings() {
        List<String> result = new ArrayList<>();
        for (String line : lines) if (line.startsWith(WARNING)) result.add(line.substring(WARNING.length()));
        return result;
    }

    /** The builder's error line (it prints one), or all it printed when that is missing. */
    String error() {
        List<String> others = new ArrayList<>();
        for (String line : lines) if (!line.startsWith(WARNING)) others.add(line);
        if (others.isEmpty()) return "the builder failed with exit code " + exitCode + " and printed nothing";
        return String.join("\n", others);
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        return out.toByteArray();
    }
}
