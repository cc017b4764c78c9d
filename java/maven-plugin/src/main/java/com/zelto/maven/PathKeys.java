package com.zelto.maven;

import java.io.File;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;

/** The configuration keys that name a file: in the POM they are relative to the project's folder. */
final class PathKeys {
    private static final Set<String> KEYS = new HashSet<>(
            Arrays.asList("file", "app.icon", "manifest.file", "splash.bitmap", "splash.icon", "splash.image"));

    private PathKeys() {}

    /** The value, made absolute against {@code basedir} when the key names a file. */
    static String resolve(String key, String value, File basedir) {
        String trimmed = value.trim();
        if (!KEYS.contains(key) || trimmed.isEmpty()) return value;
        File file = new File(trimmed);
        return file.isAbsolute() ? trimmed : new File(basedir, trimmed).getAbsolutePath();
    }
}
