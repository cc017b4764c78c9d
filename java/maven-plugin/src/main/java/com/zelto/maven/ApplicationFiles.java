package com.zelto.maven;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * The application's archives (the project's jar and its runtime dependencies), each under the
 * file name it gets in the launcher or in {@code lib/}.
 */
final class ApplicationFiles {
    private final Map<String, Path> byName = new LinkedHashMap<>();

    /**
     * Adds an archive under its own file name, or, when another archive already has that name,
     * under {@code group-name} (two artifacts of different groups may share a file name).
     */
    void add(Path file, String group) throws ToolException {
        String name = file.getFileName().toString();
        if (taken(name)) name = group + "-" + name;
        if (taken(name)) throw new ToolException("two application archives have the name " + name + ": " + byName.get(name) + " and " + file);
        byName.put(name, file);
    }

    private boolean taken(String name) {
        // Windows file names ignore letter case.
        for (String existing : byName.keySet())
            if (existing.toLowerCase(Locale.ROOT).equals(name.toLowerCase(Locale.ROOT))) return true;
        return false;
    }

    Map<String, Path> byName() {
        return Collections.unmodifiableMap(byName);
    }

    long totalSize() throws IOException {
        long total = 0;
        for (Path file : byName.values()) total += Files.size(file);
        return total;
    }

    /**
     * The paths to include in the launcher: the archives themselves, or copies under
     * {@code staging} for those whose stored name differs from their file name.
     */
    List<Path> forBundling(Path staging) throws IOException {
        List<Path> result = new ArrayList<>();
        for (Map.Entry<String, Path> entry : byName.entrySet()) {
            Path file = entry.getValue();
            if (!file.getFileName().toString().equals(entry.getKey())) {
                Files.createDirectories(staging);
                Path copy = staging.resolve(entry.getKey());
                Files.copy(file, copy, StandardCopyOption.REPLACE_EXISTING);
                file = copy;
            }
            result.add(file.toAbsolutePath());
        }
        return result;
    }
}
