package com.zelto.maven;

import java.util.ArrayList;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.apache.maven.model.Plugin;
import org.apache.maven.model.PluginExecution;
import org.apache.maven.project.MavenProject;
import org.codehaus.plexus.util.xml.Xpp3Dom;

/** The settings the plugin derives from the project, used where nothing else gives them. */
final class ProjectDefaults {
    private static final Map<String, String> ORIGINS = new LinkedHashMap<>();

    static {
        ORIGINS.put("main.class", "the jar plugin's <archive><manifest><mainClass>");
        ORIGINS.put("classpath", "the lib layout");
        ORIGINS.put("files.ordered", "Maven's class path order");
        ORIGINS.put("message.caption", "the project's <name>");
        ORIGINS.put("version.file", "the project's <version>");
        ORIGINS.put("version.product", "the project's <version>");
        ORIGINS.put("version.product.name", "the project's <name>");
        ORIGINS.put("version.company", "the project's <organization><name>");
        ORIGINS.put("version.description", "the project's <description>, else its <name>");
    }

    private ProjectDefaults() {}

    /** Where the default of {@code key} comes from, for error messages; null for other keys. */
    static String origin(String key) {
        return ORIGINS.get(key);
    }

    /**
     * The derived settings for one platform, in a fixed order. {@code libArchives} are the names of
     * the archives in {@code lib/}, in Maven's class path order, or null when they are bundled.
     */
    static Map<String, String> of(MavenProject project, Target target, Collection<String> libArchives) {
        Map<String, String> settings = new LinkedHashMap<>();
        putIfPresent(settings, "main.class", jarPluginMainClass(project));
        // The launcher searches the archives in the order Maven gives them (the project's first), as
        // java -cp, the tests and exec do: a class or resource in two of them resolves the same way.
        settings.put("files.ordered", "1");
        if (libArchives != null) settings.put("classpath", libClassPath(libArchives, target));
        String name = oneLine(project.getName());
        putIfPresent(settings, "message.caption", name);
        if (target != Target.WINDOWS) return settings;
        String version = WindowsVersion.of(project.getVersion());
        putIfPresent(settings, "version.file", version);
        putIfPresent(settings, "version.product", version);
        putIfPresent(settings, "version.product.name", name);
        if (project.getOrganization() != null)
            putIfPresent(settings, "version.company", oneLine(project.getOrganization().getName()));
        String description = oneLine(project.getDescription());
        putIfPresent(settings, "version.description", description != null ? description : name);
        return settings;
    }

    /**
     * One required entry per archive of {@code lib/}, in the order given: a folder entry would
     * list them sorted by name.
     */
    static String libClassPath(Collection<String> archives, Target target) {
        String separator = target == Target.WINDOWS ? "\\" : "/";
        List<String> entries = new ArrayList<>();
        for (String archive : archives) entries.add("A1lib" + separator + archive);
        return String.join(";", entries);
    }

    /** The jar plugin's {@code archive/manifest/mainClass}, from its configuration or an execution's. */
    static String jarPluginMainClass(MavenProject project) {
        for (Plugin plugin : project.getBuildPlugins()) {
            if (!"org.apache.maven.plugins".equals(plugin.getGroupId()) || !"maven-jar-plugin".equals(plugin.getArtifactId()))
                continue;
            String found = mainClassIn(plugin.getConfiguration());
            for (PluginExecution execution : plugin.getExecutions())
                if (found == null) found = mainClassIn(execution.getConfiguration());
            return found;
        }
        return null;
    }

    private static String mainClassIn(Object configuration) {
        if (!(configuration instanceof Xpp3Dom)) return null;
        Xpp3Dom archive = ((Xpp3Dom) configuration).getChild("archive");
        Xpp3Dom manifest = archive == null ? null : archive.getChild("manifest");
        Xpp3Dom mainClass = manifest == null ? null : manifest.getChild("mainClass");
        return mainClass == null ? null : oneLine(mainClass.getValue());
    }

    /** A text as one line with single blanks, or null when it is empty: a setting is one line. */
    static String oneLine(String text) {
        if (text == null) return null;
        String line = text.trim().replaceAll("\\s+", " ");
        return line.isEmpty() ? null : line;
    }

    private static void putIfPresent(Map<String, String> settings, String key, String value) {
        if (value != null) settings.put(key, value);
    }
}
