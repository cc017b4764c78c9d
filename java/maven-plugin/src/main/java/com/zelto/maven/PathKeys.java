package com.zelto.maven;

import java.io.File;

/** The configuration keys that name a file: in the POM they are relative to the project's folder. */
final class PathKeys {
    private PathKeys() {}

    /** The value, made absolute against {@code basedir} when {@code keys} says the key names a file. */
    static String resolve(KeyTable keys, String key, String value, File basedir) {
        String trimmed = value.trim();
        if (!keys.readsFile(key) || trimmed.isEmpty()) return value;
        File file = new File(trimmed);
        return file.isAbsolute() ? trimmed : new File(basedir, trimmed).getAbsolutePath();
    }
}
