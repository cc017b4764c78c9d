package com.zelto.runtime;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The user's own VM options for this application: a file in the user's configuration
 * directory that the launcher reads after the VM options file beside it, so its lines
 * win where the VM takes the last value (as it does for {@code -Xmx}). A settings
 * dialog can offer "memory: 4 GB" with it:
 *
 * <pre>{@code
 * UserVmOptions options = Zelto.userVmOptions();
 * options.set("-Xmx", "4g");            // the line -Xmx4g
 * options.set("-Dsample.theme", "dark"); // the line -Dsample.theme=dark
 * options.save();                        // read by the next start
 * }</pre>
 *
 * <p>An option is named by what comes before its value: {@code -Xmx}, {@code -Xms} and
 * {@code -Xss} take their value directly ({@code -Xmx4g}); {@code -D} properties and
 * {@code -XX:} settings take it after {@code =}; any other name stands alone when its
 * value is empty ({@code -XX:+UseG1GC}). Comments, blank lines and lines of other options
 * are kept as they are. A running VM cannot change its options: they take effect at the
 * next start.
 */
public final class UserVmOptions {
    private final String path;
    private final List<String> lines;

    UserVmOptions(String path, List<String> lines) {
        this.path = path;
        this.lines = new ArrayList<String>(lines);
    }

    /** Reads the file at {@code path} (none yet: no lines); {@code path} empty: an object that cannot be saved. */
    static UserVmOptions load(String path) throws IOException {
        if (path == null || path.isEmpty()) return new UserVmOptions(null, Collections.<String>emptyList());
        File file = new File(path);
        // What the launcher would not read is not taken over either: saving it would make it the user's own.
        if (!file.exists() || !isTrusted(file.toPath())) return new UserVmOptions(path, Collections.<String>emptyList());
        String text = new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        List<String> lines = new ArrayList<String>();
        for (String line : text.split("\n", -1)) {
            lines.add(line.endsWith("\r") ? line.substring(0, line.length() - 1) : line);
        }
        if (!lines.isEmpty() && lines.get(lines.size() - 1).isEmpty()) lines.remove(lines.size() - 1);
        return new UserVmOptions(path, lines);
    }

    /** @return the file's path; empty when the application was not started by a launcher that offers one */
    public String path() {
        return path == null ? "" : path;
    }

    /**
     * @param name an option's name, such as {@code -Xmx} or {@code -Dsample.theme}
     * @return the value of its last line (the one the VM keeps), {@code ""} for a name that stands alone, or null
     *     when no line sets it
     */
    public String get(String name) {
        String value = null;
        for (String line : lines) {
            String found = valueIn(line.trim(), name);
            if (found != null) value = found;
        }
        return value;
    }

    /**
     * Sets an option: its first line is replaced, any later ones removed; a new option goes at the end.
     *
     * @param name an option's name, such as {@code -Xmx}
     * @param value its value ({@code "4g"}); empty for an option that stands alone
     * @throws IllegalArgumentException when the name is not an option or either text holds a line break
     */
    public void set(String name, String value) {
        checkName(name);
        if (value == null || value.indexOf('\n') >= 0 || value.indexOf('\r') >= 0)
            throw new IllegalArgumentException("a value on one line is needed: " + value);
        String separator = separatorOf(name);
        if (!value.isEmpty() && separator == null)
            throw new IllegalArgumentException("the option " + name + " takes no value");
        // A size the VM refuses would end every later start before the application could undo it.
        if (separator != null && separator.isEmpty() && !value.matches("[0-9]+[kKmMgGtT]?"))
            throw new IllegalArgumentException("a size such as 512m or 4g is needed for " + name + ": " + value);
        String line = value.isEmpty() ? name : name + separator + value;
        int first = removeAll(name);
        lines.add(first < 0 ? lines.size() : first, line);
    }

    /**
     * Removes every line that sets the option.
     *
     * @param name an option's name
     */
    public void remove(String name) {
        checkName(name);
        removeAll(name);
    }

    /**
     * Writes the file whole: into a new file beside it that only this user may read and write, then renamed into
     * place, so a start never reads it in part. Its folder is made (for this user alone) when missing.
     *
     * @throws IOException when it cannot be written, or there is no file to write (no launcher started the
     *     application, or the user has no configuration directory)
     */
    public void save() throws IOException {
        if (path == null)
            throw new IOException("no per-user VM options file: the application was not started by a Zelto launcher");
        Path target = new File(path).toPath();
        Path folder = target.getParent();
        makePrivateFolder(folder);
        StringBuilder text = new StringBuilder();
        for (String line : lines) text.append(line).append('\n');
        Path fresh = folder.resolve("." + target.getFileName() + "." + Long.toHexString(new SecureRandom().nextLong())
                + ".new");
        try {
            writeNew(fresh, text.toString().getBytes(StandardCharsets.UTF_8));
            try {
                Files.move(fresh, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(fresh, target, StandardCopyOption.REPLACE_EXISTING);
            }
        } finally {
            Files.deleteIfExists(fresh);
        }
    }

    // As the launcher reads it: a regular file, not a link, the user's own, writable by no one else.
    private static boolean isTrusted(Path file) throws IOException {
        if (!Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)) return false;
        if (!isPosix(file.getParent())) return true;
        java.nio.file.attribute.PosixFileAttributes attributes = Files.readAttributes(file,
                java.nio.file.attribute.PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        String me = System.getProperty("user.name");
        boolean ownedByMe = me != null && attributes.owner().getName().equals(me);
        java.util.Set<java.nio.file.attribute.PosixFilePermission> modes = attributes.permissions();
        return ownedByMe && !modes.contains(java.nio.file.attribute.PosixFilePermission.GROUP_WRITE)
                && !modes.contains(java.nio.file.attribute.PosixFilePermission.OTHERS_WRITE);
    }

    // The application's folder of the user's configuration directory: never a link (whoever made it chose where the
    // options go) and never another user's folder; either is refused with its reason, nothing is written.
    private static void makePrivateFolder(Path folder) throws IOException {
        if (Files.isSymbolicLink(folder))
            throw new IOException(folder + " is a link: the VM options are saved only in a folder of the user's own");
        if (Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) {
            if (!FileChecks.isOwnDirectory(folder))
                throw new IOException(folder + " is another user's folder: the VM options are saved only in a "
                        + "folder of the user's own");
            return;
        }
        if (Files.exists(folder, LinkOption.NOFOLLOW_LINKS)) throw new IOException(folder + " is not a folder");
        Path parent = folder.getParent();
        if (parent != null) Files.createDirectories(parent);
        try {
            if (isPosix(parent)) {
                Files.createDirectory(folder,
                        PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
            } else {
                Files.createDirectory(folder);
            }
        } catch (FileAlreadyExistsException e) {
            if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) throw e;
        }
    }

    private static void writeNew(Path fresh, byte[] bytes) throws IOException {
        if (isPosix(fresh.getParent())) {
            Files.createFile(fresh, PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------")));
        } else {
            Files.createFile(fresh);
        }
        OutputStream out = new FileOutputStream(fresh.toFile());
        try {
            out.write(bytes);
            out.flush();
        } finally {
            out.close();
        }
    }

    private static boolean isPosix(Path path) {
        return path != null && path.getFileSystem().supportedFileAttributeViews().contains("posix");
    }

    /** Removes the option's lines; the index of the first, or -1. */
    private int removeAll(String name) {
        int first = -1;
        for (int i = lines.size() - 1; i >= 0; i--) {
            if (valueIn(lines.get(i).trim(), name) == null) continue;
            lines.remove(i);
            first = i;
        }
        return first;
    }

    private static void checkName(String name) {
        if (name == null || !name.startsWith("-") || name.length() < 2 || name.indexOf('\n') >= 0
                || name.indexOf('\r') >= 0 || name.indexOf(' ') >= 0)
            throw new IllegalArgumentException("not an option's name: " + name);
    }

    /** The value a line gives the option, or null when it does not set it. */
    private static String valueIn(String line, String name) {
        if (line.isEmpty() || line.startsWith("#")) return null;
        if (line.equals(name)) return "";
        String separator = separatorOf(name);
        if (separator == null) return null; // a name that stands alone has no value form
        String prefix = name + separator;
        return line.startsWith(prefix) ? line.substring(prefix.length()) : null;
    }

    /** What stands between a name and its value: nothing for -Xmx and its kind, "=" for -D and -XX: settings. */
    private static String separatorOf(String name) {
        if (name.equals("-Xmx") || name.equals("-Xms") || name.equals("-Xss") || name.equals("-Xmn")) return "";
        if (name.startsWith("-D") || (name.startsWith("-XX:") && !name.startsWith("-XX:+") && !name.startsWith("-XX:-")))
            return "=";
        return null;
    }
}
