package com.zelto.maven;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipException;
import java.util.zip.ZipFile;

/**
 * Looks for the main class in the application's archives before anything is packed: a name
 * that no archive holds makes a launcher that cannot start, in either layout.
 */
final class MainClassCheck {
    private MainClassCheck() {}

    /**
     * The error for a main class none of {@code archives} holds, or null when one holds it (also as
     * a versioned entry of a multi-release jar) or one is no zip archive and cannot be searched.
     *
     * @param archives the application's archives by their stored names
     */
    static String problem(MainClassSetting setting, Map<String, Path> archives) throws IOException {
        if (!setting.isSet())
            return "no main class is set for the launchers: set " + MainClassSetting.WHERE_TO_SET
                    + " (a launcher packed with <noRuntime> needs none)";
        String classFile = setting.value.replace('.', '/') + ".class";
        List<String> searched = new ArrayList<>();
        for (Map.Entry<String, Path> archive : archives.entrySet()) {
            Boolean holds = holds(archive.getValue(), classFile);
            if (holds == null || holds) return null;
            searched.add(archive.getKey());
        }
        return "the main class " + setting.value + " is in none of the application's archives ("
                + String.join(", ", searched) + "): correct it in the POM, in " + MainClassSetting.WHERE_TO_SET
                + "\n" + setting.originNote();
    }

    /** Whether the archive holds the class file; null when it is no zip archive. */
    private static Boolean holds(Path archive, String classFile) throws IOException {
        try (ZipFile zip = new ZipFile(archive.toFile())) {
            if (zip.getEntry(classFile) != null) return true;
            for (Enumeration<? extends ZipEntry> entries = zip.entries(); entries.hasMoreElements();) {
                String name = entries.nextElement().getName();
                if (name.startsWith("META-INF/versions/") && name.endsWith("/" + classFile)
                        && name.indexOf('/', "META-INF/versions/".length()) == name.length() - classFile.length() - 1)
                    return true;
            }
            return false;
        } catch (ZipException e) {
            return null;
        }
    }

    /**
     * Whether the launchers' class path may name more than the archives: a {@code classpath} the
     * POM or the configuration file sets, or a class path among their VM options.
     */
    static boolean classPathBeyondArchives(Map<String, String> config, Map<String, String> fileValues, KeyTable keys) {
        Map<String, String> given = new HashMap<>(fileValues);
        if (config != null)
            for (Map.Entry<String, String> entry : config.entrySet())
                given.put(keys.canonical(entry.getKey()), entry.getValue() == null ? "" : entry.getValue());
        String classPath = given.get("classpath");
        String vmOptions = given.getOrDefault("vm.options", "");
        return (classPath != null && !classPath.trim().isEmpty()) || vmOptions.contains("-cp ")
                || vmOptions.contains("-classpath") || vmOptions.contains("--class-path") || vmOptions.contains("java.class.path");
    }
}
