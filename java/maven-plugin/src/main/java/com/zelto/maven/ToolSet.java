package com.zelto.maven;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Arrays;
import java.util.Locale;
import java.util.Set;

/**
 * The builder, the two templates and the runtime library this plugin carries in its jar,
 * extracted into the build directory so that the builder can run them.
 */
final class ToolSet {
    /** Where the plugin's jar keeps them. */
    private static final String RESOURCE_FOLDER = "tools/";

    private static final Set<PosixFilePermission> EXECUTABLE = PosixFilePermissions.fromString("rwxr-xr-x");

    private final Path builder;
    private final Path linuxTemplate;
    private final Path windowsTemplate;
    private final Path runtimeJar;

    private ToolSet(Path builder, Path linuxTemplate, Path windowsTemplate, Path runtimeJar) {
        this.builder = builder;
        this.linuxTemplate = linuxTemplate;
        this.windowsTemplate = windowsTemplate;
        this.runtimeJar = runtimeJar;
    }

    Path builder() {
        return builder;
    }

    Path template(Target target) {
        return target == Target.LINUX ? linuxTemplate : windowsTemplate;
    }

    Path runtimeJar() {
        return runtimeJar;
    }

    /**
     * The name of the bundled builder that runs on this machine, for example
     * {@code linux-x86_64/zelto-pack}.
     *
     * @throws ToolException on a machine the plugin has no builder for
     */
    static String builderFor(String osName, String osArch) throws ToolException {
        String os = osName.toLowerCase(Locale.ROOT);
        String arch = osArch.toLowerCase(Locale.ROOT);
        boolean x64 = arch.equals("amd64") || arch.equals("x86_64");
        if (x64 && os.equals("linux")) return "linux-x86_64/zelto-pack";
        if (x64 && os.startsWith("windows")) return "windows-x64/zelto-pack.exe";
        throw new ToolException("zelto-maven-plugin has no builder for this machine (" + osName + ", " + osArch
                + "): it runs on Linux x86-64 and Windows x64");
    }

    /**
     * Extracts what the host needs into {@code directory}; a file that is already there with
     * the same bytes is kept, so a build extracts once.
     */
    static ToolSet extract(Path directory, String osName, String osArch) throws ToolException {
        String builderName = builderFor(osName, osArch);
        try {
            return new ToolSet(extractOne(builderName, directory.resolve("bin"), true),
                    extractOne("templates/zelto", directory.resolve("templates"), true),
                    extractOne("templates/zelto.exe", directory.resolve("templates"), true),
                    extractOne("lib/zelto-runtime.jar", directory.resolve("lib"), false));
        } catch (IOException e) {
            throw new ToolException("cannot extract the builder into " + directory + ": " + e.getMessage());
        }
    }

    private static Path extractOne(String name, Path folder, boolean executable) throws IOException, ToolException {
        byte[] content = resource(name);
        Path file = folder.resolve(name.substring(name.lastIndexOf('/') + 1));
        if (LinkGuard.isRegularFile(file) && Arrays.equals(Files.readAllBytes(file), content)) return file;
        Files.createDirectories(folder);
        // Written beside its final name and renamed, so a reader never sees half a file.
        Path partial = Files.createTempFile(folder, file.getFileName().toString(), ".part");
        try {
            Files.write(partial, content);
            if (executable && supportsPosix(partial)) Files.setPosixFilePermissions(partial, EXECUTABLE);
            Files.move(partial, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(partial);
        }
        return file;
    }

    private static boolean supportsPosix(Path file) {
        return file.getFileSystem().supportedFileAttributeViews().contains("posix");
    }

    private static byte[] resource(String name) throws IOException, ToolException {
        try (InputStream in = ToolSet.class.getResourceAsStream(RESOURCE_FOLDER + name)) {
            if (in == null) throw new ToolException("zelto-maven-plugin was built without " + name);
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buffer = new byte[65536];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            return out.toByteArray();
        }
    }
}
