package com.zelto.maven;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.apache.maven.artifact.Artifact;
import org.apache.maven.plugin.AbstractMojo;
import org.apache.maven.plugin.MojoExecution;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.plugins.annotations.ResolutionScope;
import org.apache.maven.project.MavenProject;
import org.codehaus.plexus.util.xml.Xpp3Dom;

/**
 * The goal {@code pack}: packs the project's Zelto launchers (Linux and Windows) into the
 * output directory, with the project's jar and its runtime dependencies bundled into each
 * launcher or copied to {@code lib/} beside them.
 *
 * <p>Settings come from, in rising precedence: values derived from the project (main class,
 * version information, caption), {@code configFile}, the plugin's own parameters and the
 * {@code config} map. The builder checks them all; its errors fail the build and nothing is
 * written. The main class is looked for in the application's archives first, so that an error
 * about it names the POM setting to change. A project of packaging {@code pom} is skipped.
 */
@Mojo(name = "pack", defaultPhase = LifecyclePhase.PACKAGE, requiresDependencyResolution = ResolutionScope.RUNTIME,
        threadSafe = true)
public class PackMojo extends AbstractMojo {
    private static final Pattern SET_ORIGIN = Pattern.compile("--set ([^\\s:=]+)");

    @Parameter(defaultValue = "${project}", readonly = true, required = true)
    private MavenProject project;

    /** This execution, for the {@code <config>} element as the POM writes it. */
    @Parameter(defaultValue = "${mojoExecution}", readonly = true, required = true)
    private MojoExecution mojoExecution;

    /** Skips the goal. */
    @Parameter(property = "zelto.skip", defaultValue = "false")
    private boolean skip;

    /** Logs the builder's command lines and the application's files. */
    @Parameter(property = "zelto.verbose", defaultValue = "false")
    private boolean verbose;

    /** The platforms to pack for: {@code linux}, {@code windows} or both, comma-separated. */
    @Parameter(property = "zelto.targets", defaultValue = "linux,windows")
    private String targets;

    /** The launchers' name: {@code NAME} on Linux, {@code NAME.exe} on Windows. */
    @Parameter(property = "zelto.name", defaultValue = "${project.artifactId}")
    private String name;

    /** Where the launchers (and {@code lib/}) are written. */
    @Parameter(property = "zelto.outputDirectory", defaultValue = "${project.build.directory}")
    private File outputDirectory;

    /** Configuration keys by their builder names; they override {@code configFile}. */
    @Parameter
    private Map<String, String> config;

    /**
     * Files to include in each launcher besides the application's archives ({@code --file}), in
     * this order; relative paths are relative to the project's folder.
     */
    @Parameter
    private List<File> files;

    /** An existing configuration file, read first. */
    @Parameter(property = "zelto.configFile")
    private File configFile;

    /** The application's main class; default: the jar plugin's {@code archive/manifest/mainClass}. */
    @Parameter(property = "zelto.mainClass")
    private String mainClass;

    /** Windows: the launcher's own icon (an ICO file). */
    @Parameter(property = "zelto.icon")
    private File icon;

    /** The splash bitmap (a BMP file). */
    @Parameter(property = "zelto.splashBitmap")
    private File splashBitmap;

    /** Windows: a manifest of your own instead of the one the builder writes. */
    @Parameter(property = "zelto.manifest")
    private File manifest;

    /** Windows: the code page of the launcher's 8-bit texts (the builder's default is 1252). */
    @Parameter(property = "zelto.codepage")
    private Integer codepage;

    /** Leaves the Java runtime library out of the launchers. */
    @Parameter(property = "zelto.noRuntime", defaultValue = "false")
    private boolean noRuntime;

    /**
     * Where the application's archives go: {@code bundle} (into each launcher), {@code lib}
     * (copied to {@code lib/} beside the launchers, each named on the class path in Maven's order) or {@code auto}
     * ({@code lib} when they are larger than {@code bundleLimit} together).
     */
    @Parameter(property = "zelto.layout", defaultValue = "auto")
    private String layout;

    /** The size in bytes above which {@code auto} copies the archives to {@code lib/}. */
    @Parameter(property = "zelto.bundleLimit", defaultValue = "20971520")
    private long bundleLimit;

    /** The main class found for this build, and where it came from. */
    private MainClassSetting mainClassSetting;

    /** The time stamp of the files written, for reproducible builds. */
    @Parameter(defaultValue = "${project.build.outputTimestamp}")
    private String outputTimestamp;

    @Override
    public void execute() throws MojoExecutionException, MojoFailureException {
        if (skip) {
            getLog().info("Skipping the Zelto launchers (zelto.skip)");
            return;
        }
        // A parent of modules declares the plugin for them: it has no archive of its own to pack.
        if ("pom".equals(project.getPackaging())) {
            getLog().info("Skipping the Zelto launchers: a project of packaging pom has no archive to pack");
            return;
        }
        try {
            pack();
        } catch (ToolException e) {
            throw new MojoFailureException(e.getMessage());
        } catch (IOException e) {
            throw new MojoExecutionException("zelto-maven-plugin: " + e.getMessage(), e);
        }
    }

    private void pack() throws ToolException, IOException {
        List<Target> platforms = Target.parseList(targets);
        String launcherName = checkedName();
        Path buildDirectory = new File(project.getBuild().getDirectory()).toPath();
        Path work = buildDirectory.resolve("zelto");
        for (String folder : new String[] {"tools/bin", "tools/templates", "tools/lib", "staging"})
            LinkGuard.requireRealDirectories(buildDirectory, work.resolve(folder));
        ToolSet tools = ToolSet.extract(work.resolve("tools"), System.getProperty("os.name"),
                System.getProperty("os.arch"));
        KeyTable keys = KeyTable.fromBuilder(tools.builder(), project.getBasedir());
        RepeatedKeys.requireUnique(configElementNames(), keys);
        ApplicationFiles files = applicationFiles();
        boolean toLib = useLib(files);
        FileTime timestamp = OutputTimestamp.parse(outputTimestamp);
        checkMainClass(files, keys);

        Path destination = outputDirectory.toPath();
        LinkGuard.requireRealDirectories(buildDirectory, destination);
        if (toLib) LinkGuard.requireRealDirectories(buildDirectory, destination.resolve("lib"));
        List<String> launcherFiles = new ArrayList<>();
        for (Target target : platforms) launcherFiles.add(target.fileName(launcherName));
        OutputNames.check(launcherName, destination, launcherFiles, toLib);

        // Every launcher is packed before anything is written to the output directory; what is
        // staged for it is removed however the goal ends.
        try {
            Map<Target, Path> packed = new LinkedHashMap<>();
            for (Target target : platforms) {
                Path out = work.resolve("out").resolve(target.id()).resolve(target.fileName(launcherName));
                LinkGuard.requireRealDirectories(buildDirectory, out.getParent());
                Files.createDirectories(out.getParent());
                runBuilder(command(tools, keys, target, out, files, toLib, work.resolve("staging")), target);
                packed.put(target, out);
            }
            publish(packed, destination, files, toLib, timestamp);
        } finally {
            ScratchFolder.remove(work.resolve("out"));
            ScratchFolder.remove(work.resolve("staging"));
        }
    }

    /** Writes the launchers (and lib/) into {@code destination}, all or nothing. */
    private void publish(Map<Target, Path> packed, Path destination, ApplicationFiles files, boolean toLib,
            FileTime timestamp) throws IOException, ToolException {
        OutputStage stage = new OutputStage();
        LibFolder lib = toLib ? LibFolder.at(destination.resolve("lib")) : null;
        if (lib != null) lib.stage(files.byName(), stage);
        for (Path launcher : packed.values()) stage.copy(launcher, destination.resolve(launcher.getFileName()));
        stage.publish(timestamp);
        if (lib != null) lib.removeStale(files.byName().keySet(), timestamp);
        for (Map.Entry<Target, Path> entry : packed.entrySet())
            getLog().info("Packed " + destination.resolve(entry.getValue().getFileName()) + " (" + entry.getKey().id()
                    + ", " + files.byName().size() + (toLib ? " archives in lib/)" : " archives bundled)"));
    }

    /**
     * Fails the build for a main class that is missing or that none of the archives holds, naming
     * the POM setting it came from; only a warning when the POM's class path names other files.
     */
    private void checkMainClass(ApplicationFiles files, KeyTable keys) throws ToolException, IOException {
        Map<String, String> fileValues = configFile != null && configFile.isFile()
                ? ConfigFileKeys.values(configFile.toPath(), keys) : new HashMap<String, String>();
        mainClassSetting = MainClassSetting.of(ProjectDefaults.jarPluginMainClass(project), configFile, fileValues,
                mainClass, config, keys);
        if (noRuntime) return; // the archives start the application themselves
        String problem = MainClassCheck.problem(mainClassSetting, files.byName());
        if (problem == null) return;
        if (!mainClassSetting.isSet() || !MainClassCheck.classPathBeyondArchives(config, fileValues, keys))
            throw new ToolException(problem);
        getLog().warn("zelto-maven-plugin: " + problem.replace("\n", " ") + "; the class path the POM sets may hold it");
    }

    /** The launchers' name; it must stay in the output directory. */
    private String checkedName() throws ToolException {
        String trimmed = name == null ? "" : name.trim();
        if (trimmed.isEmpty() || trimmed.equals(".") || trimmed.equals("..") || trimmed.contains("/")
                || trimmed.contains("\\"))
            throw new ToolException("<name> '" + name + "' must be a file name (the launchers are written to <outputDirectory>)");
        return trimmed;
    }

    private ApplicationFiles applicationFiles() throws ToolException {
        ApplicationFiles files = new ApplicationFiles();
        File jar = project.getArtifact().getFile();
        if (jar == null || !jar.isFile())
            throw new ToolException("the project's archive has not been built: the pack goal runs in the package phase "
                    + "of a jar project, after the jar plugin");
        files.add(jar.toPath(), project.getGroupId());
        for (Artifact artifact : project.getArtifacts()) {
            String scope = artifact.getScope();
            if (!Artifact.SCOPE_COMPILE.equals(scope) && !Artifact.SCOPE_RUNTIME.equals(scope)) continue;
            if (!artifact.getArtifactHandler().isAddedToClasspath() || artifact.getFile() == null) continue;
            files.add(artifact.getFile().toPath(), artifact.getGroupId());
        }
        if (verbose) files.byName().forEach((stored, file) -> getLog().info("Application archive " + stored + ": " + file));
        return files;
    }

    private boolean useLib(ApplicationFiles files) throws ToolException, IOException {
        switch (layout.trim()) {
            case "bundle":
                return false;
            case "lib":
                return true;
            case "auto":
                return files.totalSize() > bundleLimit;
            default:
                throw new ToolException("<layout>: unknown value '" + layout + "' (expected auto, bundle or lib)");
        }
    }

    private List<String> command(ToolSet tools, KeyTable keys, Target target, Path out, ApplicationFiles files,
            boolean toLib, Path staging) throws ToolException, IOException {
        List<String> command = new ArrayList<>();
        command.add(tools.builder().toString());
        command.add("--template=" + tools.template(target));
        command.add("--out=" + out);
        Set<String> fileKeys = new HashSet<>();
        if (configFile != null) {
            if (!configFile.isFile()) throw new ToolException("<configFile> " + configFile + " does not exist");
            command.add("--config=" + configFile.getAbsolutePath());
            fileKeys = ConfigFileKeys.read(configFile.toPath(), keys);
        }
        Map<String, String> explicit = explicitSettings(keys, target);
        Map<String, String> defaults = ProjectDefaults.of(project, target, toLib ? files.byName().keySet() : null);
        // The builder's caption falls back to version.product.name: a product name of the POM's
        // is the caption of both launchers, one in the file leaves the caption to the builder.
        String productName = explicit.get("version.product.name");
        if (productName != null && defaults.containsKey("message.caption")) defaults.put("message.caption", productName);
        else if (fileKeys.contains("version.product.name")) defaults.remove("message.caption");
        // One <config> serves both launchers: a key of the other platform (Windows resources) is left out.
        explicit.keySet().removeIf(key -> !keys.serves(key, target));
        Set<String> given = new HashSet<>(fileKeys);
        for (String key : explicit.keySet()) given.add(keys.canonical(key));
        for (Map.Entry<String, String> entry : defaults.entrySet()) {
            if (given.contains(entry.getKey())) continue;
            command.add("--set=" + entry.getKey() + "=" + entry.getValue());
        }
        for (Map.Entry<String, String> entry : explicit.entrySet())
            command.add("--set=" + entry.getKey() + "=" + entry.getValue());
        if (!toLib)
            for (Path file : files.forBundling(staging)) command.add("--file=" + file);
        if (this.files != null)
            for (File file : this.files) command.add("--file=" + file.getAbsolutePath());
        if (target == Target.WINDOWS) {
            if (icon != null) command.add("--icon=" + icon.getAbsolutePath());
            if (codepage != null) command.add("--codepage=" + codepage);
        }
        if (splashBitmap != null) command.add("--splash-bitmap=" + splashBitmap.getAbsolutePath());
        if (noRuntime) command.add("--no-runtime");
        else command.add("--runtime-jar=" + tools.runtimeJar());
        return command;
    }

    /** The child elements of this execution's {@code <config>}, repeated names included. */
    private List<String> configElementNames() {
        List<String> names = new ArrayList<>();
        Xpp3Dom configuration = mojoExecution.getConfiguration();
        Xpp3Dom map = configuration == null ? null : configuration.getChild("config");
        if (map != null) for (Xpp3Dom child : map.getChildren()) names.add(child.getName());
        return names;
    }

    /** The {@code config} map and the parameters that stand for keys, sorted by key. */
    private Map<String, String> explicitSettings(KeyTable keys, Target target) {
        Map<String, String> settings = new TreeMap<>();
        if (mainClass != null && !mainClass.trim().isEmpty()) settings.put("main.class", mainClass.trim());
        if (target == Target.WINDOWS && manifest != null) settings.put("manifest.file", manifest.getAbsolutePath());
        if (config != null) {
            for (Map.Entry<String, String> entry : config.entrySet()) {
                String value = entry.getValue() == null ? "" : entry.getValue();
                settings.put(entry.getKey(), PathKeys.resolve(keys, entry.getKey(), value, project.getBasedir()));
            }
        }
        return settings;
    }

    private void runBuilder(List<String> command, Target target) throws ToolException {
        if (verbose) getLog().info("Running " + String.join(" ", command));
        BuilderRun run = BuilderRun.run(command, project.getBasedir());
        for (String warning : run.warnings()) getLog().warn("zelto-pack: " + warning);
        if (run.exitCode != 0)
            throw new ToolException("the " + target.id() + " launcher could not be packed:\n"
                    + withOrigins(run.error()));
    }

    /** Names the POM setting behind a {@code --set} the builder refused. */
    private String withOrigins(String error) {
        Matcher m = SET_ORIGIN.matcher(error);
        if (!m.find()) return error;
        String key = m.group(1);
        String origin = config != null && config.containsKey(key) ? "the <config> entry <" + key + "> of the POM"
                : key.equals(MainClassSetting.KEY) && mainClassSetting != null ? mainClassSetting.origin
                : ProjectDefaults.origin(key);
        return origin == null ? error : error + "\n(" + key + " comes from " + origin + ")";
    }
}
