package com.zelto.maven;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/**
 * The application's archives (the project's jar and its runtime dependencies), each under the
 * file name it gets in the launcher or in {@code lib/}.
 */
final class ApplicationFiles {
    /** Lists the files the plugin copied into a lib folder, so that the next run removes only those. */
    static final String COPIED_LIST = ".zelto-copied";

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

    /**
     * Copies the archives into {@code lib}. Archives an earlier run copied there and that are no
     * longer part of the application are removed, as the launcher puts every archive of the
     * folder on its class path; files the plugin did not write are left alone.
     */
    void copyTo(Path lib, FileTime timestamp) throws IOException, ToolException {
        Files.createDirectories(lib);
        LinkGuard.requireNotLink(lib);
        Path list = lib.resolve(COPIED_LIST);
        LinkGuard.requireNotLink(list);
        Set<String> current = new HashSet<>(byName.keySet());
        if (LinkGuard.isRegularFile(list)) {
            for (String old : Files.readAllLines(list, StandardCharsets.UTF_8)) {
                if (!old.isEmpty() && !current.contains(old) && old.indexOf('/') < 0 && old.indexOf('\\') < 0
                        && !old.equals(".") && !old.equals("..") && LinkGuard.isRegularFile(lib.resolve(old)))
                    Files.delete(lib.resolve(old));
            }
        }
        for (Map.Entry<String, Path> entry : byName.entrySet()) {
            Path copy = lib.resolve(entry.getKey());
            Files.copy(entry.getValue(), copy, StandardCopyOption.REPLACE_EXISTING);
            if (timestamp != null) Files.setLastModifiedTime(copy, timestamp);
        }
        // Beside the list and renamed over it: a link put there meanwhile is replaced, never written through.
        Path partial = Files.createTempFile(lib, COPIED_LIST, ".part");
        try {
            Files.write(partial, String.join("\n", byName.keySet()).concat("\n").getBytes(StandardCharsets.UTF_8));
            Files.move(partial, list, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(partial);
        }
    }
}
