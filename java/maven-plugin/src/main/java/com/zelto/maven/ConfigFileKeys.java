package com.zelto.maven;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;

/**
 * The keys a configuration file sets, read just far enough to know which defaults the
 * plugin must not add: the builder itself reads and checks the file.
 */
final class ConfigFileKeys {
    private ConfigFileKeys() {}

    /** The set keys, numbered keys the plugin defaults given by their names. */
    static Set<String> read(Path file) throws IOException {
        Set<String> keys = new HashSet<>();
        for (String line : new String(Files.readAllBytes(file), StandardCharsets.UTF_8).split("\n", -1)) {
            String trimmed = line.trim();
            int equals = trimmed.indexOf('=');
            if (trimmed.isEmpty() || trimmed.startsWith("#") || equals < 0) continue;
            keys.add(canonical(trimmed.substring(0, equals).trim()));
        }
        return keys;
    }

    /** A key number the plugin gives a default for, as its name; any other key unchanged. */
    static String canonical(String key) {
        switch (key) {
            case "121":
                return "classpath";
            case "122":
                return "main.class";
            case "1000":
                return "message.caption";
            default:
                return key;
        }
    }
}
