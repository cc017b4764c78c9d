package com.zelto.maven;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The {@code lib/} folder of the lib layout: the application's archives, and {@code .zelto-copied},
 * the list of the names the plugin copied there. The launcher puts every archive of the folder on
 * its class path, so an archive an earlier build copied and the application no longer has is
 * removed; files the plugin did not write are left alone. The launcher does not read the list.
 */
final class LibFolder {
    /** Lists the files the plugin copied into the folder, so that the next build removes only those. */
    static final String COPIED_LIST = ".zelto-copied";

    private final Path lib;
    private final List<String> copiedBefore;

    private LibFolder(Path lib, List<String> copiedBefore) {
        this.lib = lib;
        this.copiedBefore = copiedBefore;
    }

    /** The folder as an earlier build left it; it need not exist. */
    static LibFolder at(Path lib) throws IOException, ToolException {
        LinkGuard.requireNotLink(lib);
        Path list = lib.resolve(COPIED_LIST);
        LinkGuard.requireNotLink(list);
        List<String> before = LinkGuard.isRegularFile(list) ? Files.readAllLines(list, StandardCharsets.UTF_8)
                : Collections.<String>emptyList();
        return new LibFolder(lib, before);
    }

    /** Adds the archives, under their stored names, and the new list to {@code stage}. */
    void stage(Map<String, Path> archives, OutputStage stage) {
        for (Map.Entry<String, Path> entry : archives.entrySet()) stage.copy(entry.getValue(), lib.resolve(entry.getKey()));
        stage.write(String.join("\n", archives.keySet()).concat("\n").getBytes(StandardCharsets.UTF_8),
                lib.resolve(COPIED_LIST));
    }

    /**
     * Once the new archives are in place: removes the regular files an earlier build copied that
     * are not in {@code current}, and gives the folder the time {@code time} (when not null).
     */
    void removeStale(Set<String> current, FileTime time) throws IOException {
        List<Path> stale = new ArrayList<>();
        for (String old : copiedBefore)
            if (!old.isEmpty() && !current.contains(old) && old.indexOf('/') < 0 && old.indexOf('\\') < 0
                    && !old.equals(".") && !old.equals("..") && LinkGuard.isRegularFile(lib.resolve(old)))
                stale.add(lib.resolve(old));
        for (Path file : stale) Files.delete(file);
        if (time != null && Files.isDirectory(lib, LinkOption.NOFOLLOW_LINKS)) Files.setLastModifiedTime(lib, time);
    }
}
