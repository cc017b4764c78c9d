package com.zelto.maven;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/** A platform a launcher is packed for. */
enum Target {
    LINUX(""),
    WINDOWS(".exe");

    private final String extension;

    Target(String extension) {
        this.extension = extension;
    }

    /** The target's name in the POM and in messages: {@code linux} or {@code windows}. */
    String id() {
        return name().toLowerCase(Locale.ROOT);
    }

    /** The launcher's file name for an output name such as {@code myapp}. */
    String fileName(String name) {
        return name + extension;
    }

    /** Parses a comma-separated list such as {@code linux,windows}; each platform once. */
    static List<Target> parseList(String text) throws ToolException {
        List<Target> targets = new ArrayList<>();
        for (String piece : text.split(",")) {
            String name = piece.trim().toLowerCase(Locale.ROOT);
            if (name.isEmpty()) continue;
            Target target;
            if (name.equals("linux")) target = LINUX;
            else if (name.equals("windows")) target = WINDOWS;
            else throw new ToolException("<targets>: unknown target '" + piece.trim() + "' (expected linux, windows or both, comma-separated)");
            if (!targets.contains(target)) targets.add(target);
        }
        if (targets.isEmpty()) throw new ToolException("<targets> is empty (expected linux, windows or both, comma-separated)");
        return targets;
    }
}
