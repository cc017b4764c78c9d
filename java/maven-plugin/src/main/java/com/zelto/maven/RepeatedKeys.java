package com.zelto.maven;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The keys of {@code <config>} as the POM writes them: Maven turns the element into a map, which
 * keeps only the last of two entries for one key, so a repeated key would be dropped without a
 * word. A key given twice, also under its former name, is refused.
 */
final class RepeatedKeys {
    private RepeatedKeys() {}

    /**
     * @param elementNames the child elements of {@code <config>}, in the POM's order
     * @throws ToolException naming the first key given more than once
     */
    static void requireUnique(List<String> elementNames, KeyTable keys) throws ToolException {
        Map<String, List<String>> byKey = new LinkedHashMap<>();
        for (String name : elementNames) byKey.computeIfAbsent(keys.canonical(name), k -> new ArrayList<>()).add(name);
        for (Map.Entry<String, List<String>> entry : byKey.entrySet()) {
            if (entry.getValue().size() < 2) continue;
            StringBuilder message = new StringBuilder("<config> gives the key " + entry.getKey() + " "
                    + entry.getValue().size() + " times (");
            for (int i = 0; i < entry.getValue().size(); i++)
                message.append(i == 0 ? "" : ", ").append('<').append(entry.getValue().get(i)).append('>');
            message.append("), and Maven would keep only the last: give it once");
            if (entry.getKey().equals("file")) message.append("; list several files in <files><file>...</file></files>");
            throw new ToolException(message.toString());
        }
    }
}
