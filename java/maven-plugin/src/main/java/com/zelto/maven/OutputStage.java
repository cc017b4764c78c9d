package com.zelto.maven;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileTime;
import java.nio.file.attribute.PosixFileAttributeView;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The files one build writes into the output directory, written all or nothing: each is first
 * copied beside its destination under a temporary name, and only when every copy is complete are
 * they renamed into place. On an error the temporary files, and the folders made for them, are
 * removed again, so a failed build leaves the output directory as it found it.
 */
final class OutputStage {
    /** A file to write: copied from {@code source}, or {@code content} when that is null. */
    private static final class Entry {
        final Path source;
        final byte[] content;

        Entry(Path source, byte[] content) {
            this.source = source;
            this.content = content;
        }
    }

    private final Map<Path, Entry> entries = new LinkedHashMap<>();

    /** Writes a copy of {@code source} (with its permissions) to {@code destination}. */
    void copy(Path source, Path destination) {
        entries.put(destination.toAbsolutePath().normalize(), new Entry(source, null));
    }

    /** Writes {@code content} to {@code destination}. */
    void write(byte[] content, Path destination) {
        entries.put(destination.toAbsolutePath().normalize(), new Entry(null, content.clone()));
    }

    /**
     * Writes every file, each with the time {@code time} when it is not null, and every folder it
     * made with that time too.
     *
     * @throws ToolException when a destination is a directory or a link
     */
    void publish(FileTime time) throws IOException, ToolException {
        for (Path destination : entries.keySet()) requireReplaceable(destination);
        Deque<Path> madeFolders = new ArrayDeque<>();
        Map<Path, Path> partials = new LinkedHashMap<>();
        boolean published = false;
        try {
            for (Map.Entry<Path, Entry> entry : entries.entrySet()) {
                Path destination = entry.getKey();
                makeFolders(destination.getParent(), madeFolders);
                Path partial = Files.createTempFile(destination.getParent(), "." + destination.getFileName(), ".part");
                partials.put(destination, partial);
                fill(partial, entry.getValue());
                if (time != null) Files.setLastModifiedTime(partial, time);
            }
            for (Map.Entry<Path, Path> entry : partials.entrySet())
                Files.move(entry.getValue(), entry.getKey(), StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            published = true;
        } finally {
            if (!published) {
                for (Path partial : partials.values()) Files.deleteIfExists(partial);
                for (Path folder : madeFolders) deleteIfEmpty(folder);
            }
        }
        if (time != null) for (Path folder : madeFolders) Files.setLastModifiedTime(folder, time);
    }

    private static void requireReplaceable(Path destination) throws ToolException {
        LinkGuard.requireNotLink(destination);
        if (Files.isDirectory(destination, LinkOption.NOFOLLOW_LINKS))
            throw new ToolException(destination + " is a directory, so nothing can be written in its place");
    }

    /** Makes the missing levels of {@code folder}, the highest first, noting each (deepest first) in {@code made}. */
    private static void makeFolders(Path folder, Deque<Path> made) throws IOException {
        Deque<Path> missing = new ArrayDeque<>();
        for (Path level = folder; level != null && !Files.isDirectory(level, LinkOption.NOFOLLOW_LINKS); level = level.getParent())
            missing.push(level);
        while (!missing.isEmpty()) {
            Path level = missing.pop();
            Files.createDirectory(level);
            made.push(level);
        }
    }

    private static void fill(Path partial, Entry entry) throws IOException {
        try (OutputStream out = Files.newOutputStream(partial)) {
            if (entry.source == null) out.write(entry.content);
            else Files.copy(entry.source, out);
        }
        if (entry.source == null) return;
        PosixFileAttributeView from = Files.getFileAttributeView(entry.source, PosixFileAttributeView.class);
        PosixFileAttributeView to = Files.getFileAttributeView(partial, PosixFileAttributeView.class);
        if (from != null && to != null) to.setPermissions(from.readAttributes().permissions());
    }

    private static void deleteIfEmpty(Path folder) {
        try {
            Files.deleteIfExists(folder);
        } catch (IOException e) {
            // Not empty, or not ours to remove: it stays.
        }
    }
}
