package com.zelto.maven;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.Set;

/**
 * The keys a configuration file sets, read just far enough to know which defaults the
 * plugin must not add and what the file makes the main class: the builder itself reads and
 * checks the file.
 */
final class ConfigFileKeys {
    private ConfigFileKeys() {}

    /** The set keys by their current names (numbers and former names as {@code keys} names them). */
    static Set<String> read(Path file, KeyTable keys) throws IOException {
        return values(file, keys).keySet();
    }

    /** The set keys by their current names, each with the value of its last line. */
    static Map<String, String> values(Path file, KeyTable keys) throws IOException {
        Map<String, String> set = new HashMap<>();
        for (String line : new String(Files.readAllBytes(file), StandardCharsets.UTF_8).split("\n", -1)) {
            String trimmed = line.trim();
            int equals = trimmed.indexOf('=');
            if (trimmed.isEmpty() || trimmed.startsWith("#") || equals < 0) continue;
            set.put(keys.canonical(trimmed.substring(0, equals).trim()), trimmed.substring(equals + 1).trim());
        }
        return set;
    }
}
