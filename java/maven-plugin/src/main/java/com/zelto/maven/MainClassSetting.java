package com.zelto.maven;

import java.io.File;
import java.util.Map;

/**
 * The main class the launchers get, and the setting of the POM it comes from, so that an error
 * about it names what to change. In rising precedence: the jar plugin's manifest, the
 * configuration file, the plugin's {@code <mainClass>}, the {@code <config>} map.
 */
final class MainClassSetting {
    static final String KEY = "main.class";
    /** Where a user sets the main class in the POM. */
    static final String WHERE_TO_SET = "the plugin's <mainClass> or the jar plugin's <archive><manifest><mainClass>";

    /** The class name; null when nothing sets one. */
    final String value;
    /** Where it comes from, for example "the plugin's <mainClass>"; null with the value. */
    final String origin;

    private MainClassSetting(String value, String origin) {
        this.value = value;
        this.origin = origin;
    }

    /**
     * @param jarPluginMainClass the jar plugin's manifest entry, or null
     * @param configFile the plugin's {@code <configFile>}, or null
     * @param fileValues the keys {@code configFile} sets, by their current names
     * @param pluginMainClass the plugin's {@code <mainClass>}, or null
     * @param config the {@code <config>} map, or null
     */
    static MainClassSetting of(String jarPluginMainClass, File configFile, Map<String, String> fileValues,
            String pluginMainClass, Map<String, String> config, KeyTable keys) {
        MainClassSetting setting = new MainClassSetting(null, null);
        if (present(jarPluginMainClass))
            setting = new MainClassSetting(jarPluginMainClass.trim(), "the jar plugin's <archive><manifest><mainClass>");
        if (configFile != null && fileValues.containsKey(KEY))
            setting = new MainClassSetting(fileValues.get(KEY), "the <configFile> " + configFile);
        if (present(pluginMainClass)) setting = new MainClassSetting(pluginMainClass.trim(), "the plugin's <mainClass>");
        if (config != null)
            for (Map.Entry<String, String> entry : config.entrySet())
                if (keys.canonical(entry.getKey()).equals(KEY))
                    setting = new MainClassSetting(entry.getValue() == null ? "" : entry.getValue().trim(),
                            "the <config> entry <" + entry.getKey() + "> of the POM");
        return setting;
    }

    boolean isSet() {
        return present(value);
    }

    /** The note that ends an error about the main class. */
    String originNote() {
        return "(" + KEY + " comes from " + origin + ")";
    }

    private static boolean present(String text) {
        return text != null && !text.trim().isEmpty();
    }
}
