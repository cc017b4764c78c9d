package com.zelto.maven;

import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.List;

/**
 * The names the goal writes in the output directory, checked before anything is packed: a
 * launcher named like a folder already there ({@code classes}, {@code lib}) cannot be written.
 */
final class OutputNames {
    private OutputNames() {}

    /**
     * @param name the {@code <name>} of the POM
     * @param launchers the launchers' file names
     * @param toLib whether the archives go to {@code lib/}
     */
    static void check(String name, Path destination, List<String> launchers, boolean toLib) throws ToolException {
        Path lib = destination.resolve("lib");
        for (String launcher : launchers) {
            Path path = destination.resolve(launcher);
            if (toLib && path.equals(lib))
                throw new ToolException("<name> '" + name + "': the lib layout copies the archives to " + lib
                        + ", so the launcher cannot have that name; choose another <name>");
            if (Files.isDirectory(path, LinkOption.NOFOLLOW_LINKS))
                throw new ToolException("<name> '" + name + "': " + path + " is a directory, so the launcher cannot be "
                        + "written there; choose another <name> (or another <outputDirectory>)");
        }
        if (toLib && Files.exists(lib, LinkOption.NOFOLLOW_LINKS) && !Files.isDirectory(lib, LinkOption.NOFOLLOW_LINKS))
            throw new ToolException(lib + " is not a directory: the lib layout copies the archives there; remove it");
    }
}
