package com.zelto.maven;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;

/**
 * The plugin writes and deletes only in directories it can see are real: a {@code target/lib}
 * (or any other level of the build directory) that is a symbolic link or a junction, which a
 * checked-out project may carry, would send the archives elsewhere, and a list file that is
 * a link would have its target replaced and the names in it deleted.
 */
final class LinkGuard {
    private LinkGuard() {}

    /**
     * Refuses {@code directory} when it, or a level between {@code base} (itself not checked:
     * a build directory may well be a link the developer made) and it, is a link. Levels that
     * do not exist yet are made as real directories by the caller.
     */
    static void requireRealDirectories(Path base, Path directory) throws ToolException {
        Path normalBase = base.toAbsolutePath().normalize();
        Path level = directory.toAbsolutePath().normalize();
        boolean below = level.startsWith(normalBase);
        while (level != null && !level.equals(normalBase)) {
            requireNotLink(level);
            if (!below) return; // outside the build directory only the directory itself is the plugin's
            level = level.getParent();
        }
    }

    /** Refuses a path that is a symbolic link or another kind of link (a junction). */
    static void requireNotLink(Path path) throws ToolException {
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(path, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        } catch (IOException e) {
            return; // not there: nothing to follow
        }
        if (attributes.isSymbolicLink() || attributes.isOther())
            throw new ToolException(path + " is a link: zelto-maven-plugin never writes or deletes through a link it "
                    + "did not make; remove the link (mvn clean) and build again");
    }

    /** True for a regular file itself, not a link to one. */
    static boolean isRegularFile(Path path) {
        return Files.isRegularFile(path, LinkOption.NOFOLLOW_LINKS);
    }
}
