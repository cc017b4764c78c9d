package com.zelto.maven;

import java.io.File;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The configuration keys as the builder the plugin carries lists them ({@code zelto-pack
 * --list-keys --json}): which keys name a file and which serve one platform only, and every
 * key's current name. The plugin keeps no list of its own, so a key the builder knows is one
 * the plugin knows.
 */
final class KeyTable {
    /** The shape of the builder's list this plugin reads; a higher one is refused. */
    static final int FORMAT = 1;

    private static final String ANY_PLATFORM = "any";

    /** One key: its current name, the platform it serves and whether it names a file. */
    private static final class Key {
        final String name;
        final String platform;
        final boolean readsFile;

        Key(String name, String platform, boolean readsFile) {
            this.name = name;
            this.platform = platform;
            this.readsFile = readsFile;
        }
    }

    private final Map<String, Key> byName = new HashMap<>();
    private final Map<Integer, Key> byNumber = new HashMap<>();

    private KeyTable() {}

    /** Runs {@code builder --list-keys --json} in {@code directory} and reads what it prints. */
    static KeyTable fromBuilder(Path builder, File directory) throws ToolException {
        BuilderRun run = BuilderRun.run(Arrays.asList(builder.toString(), "--list-keys", "--json"), directory);
        if (run.exitCode != 0)
            throw new ToolException("the builder " + builder + " does not list its configuration keys (--list-keys): "
                    + run.error());
        try {
            return parse(String.join("\n", run.lines));
        } catch (ToolException e) {
            throw new ToolException("the key list of the builder " + builder + " cannot be read: " + e.getMessage());
        }
    }

    /** Reads the builder's JSON key list; members it does not know are ignored. */
    static KeyTable parse(String json) throws ToolException {
        Map<?, ?> document = as(Map.class, JsonReader.parse(json), "the document");
        Object format = document.get("format");
        if (!(format instanceof Long) || (Long) format < 1 || (Long) format > FORMAT)
            throw new ToolException("its format is " + format + "; this plugin reads format " + FORMAT);
        KeyTable table = new KeyTable();
        for (Object item : as(List.class, document.get("keys"), "keys")) {
            Map<?, ?> entry = as(Map.class, item, "a key");
            String name = as(String.class, entry.get("name"), "a key's name");
            Object readsFile = entry.get("readsFile");
            Object platform = entry.get("platform");
            Key key = new Key(name, platform instanceof String ? (String) platform : ANY_PLATFORM,
                    Boolean.TRUE.equals(readsFile));
            table.byName.put(name, key);
            Object former = entry.get("former");
            if (former instanceof List)
                for (Object formerName : (List<?>) former) if (formerName instanceof String) table.byName.put((String) formerName, key);
            Object number = entry.get("number");
            if (number instanceof Long) table.byNumber.put(((Long) number).intValue(), key);
        }
        return table;
    }

    /**
     * A key's current name: a key number (read as the builder reads one) or a former name gives
     * the name the table lists; any other key is returned unchanged.
     */
    String canonical(String key) {
        Key found = find(key);
        return found == null ? key : found.name;
    }

    /** Whether the key names a file the builder reads (relative paths are relative to where it was given). */
    boolean readsFile(String key) {
        Key found = find(key);
        return found != null && found.readsFile;
    }

    /** Whether the key has an effect in a launcher for {@code target}; keys the table does not list are kept. */
    boolean serves(String key, Target target) {
        Key found = find(key);
        return found == null || found.platform.equals(ANY_PLATFORM) || found.platform.equals(target.id());
    }

    private Key find(String key) {
        Key named = byName.get(key);
        if (named != null) return named;
        Integer number = keyNumber(key);
        return number == null ? null : byNumber.get(number);
    }

    /** A decimal 32-bit number as the builder reads one (an optional '-', digits only), else null. */
    static Integer keyNumber(String text) {
        if (!text.matches("-?[0-9]+")) return null;
        try {
            return Integer.valueOf(text);
        } catch (NumberFormatException e) {
            return null;
        }
    }

    private static <T> T as(Class<T> type, Object value, String what) throws ToolException {
        if (!type.isInstance(value)) throw new ToolException(what + " is not a JSON " + type.getSimpleName());
        return type.cast(value);
    }
}
