package com.zelto.runtime;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/** The shared table of argument-splitting cases (the launcher's tokenizer tests read it too). */
final class TokenizerTable {
    static final class Case {
        final int line;
        final String input;
        final List<String> arguments = new ArrayList<String>();
        boolean closed = true;

        Case(int line, String input) {
            this.line = line;
            this.input = input;
        }
    }

    private TokenizerTable() {}

    static List<Case> read() throws IOException {
        String path = System.getProperty("zelto.test.tokenizerTable");
        if (path == null) throw new IOException("the property zelto.test.tokenizerTable names no table");
        List<Case> cases = new ArrayList<Case>();
        List<String> lines = Files.readAllLines(Paths.get(path), StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i);
            if (line.startsWith("in:")) cases.add(new Case(i + 1, text(valueAfter(line, 3))));
            else if (line.startsWith("out:") && !cases.isEmpty())
                cases.get(cases.size() - 1).arguments.add(text(valueAfter(line, 4)));
            else if (line.startsWith("closed:") && !cases.isEmpty())
                cases.get(cases.size() - 1).closed = valueAfter(line, 7).equals("yes");
        }
        return cases;
    }

    private static String valueAfter(String line, int prefix) {
        String value = line.substring(prefix);
        return value.startsWith(" ") ? value.substring(1) : value;
    }

    /** Replaces each {@code <U+XXXX>} by its character. */
    static String text(String escaped) {
        StringBuilder out = new StringBuilder();
        int i = 0;
        while (i < escaped.length()) {
            if (escaped.startsWith("<U+", i)) {
                int close = escaped.indexOf('>', i);
                out.appendCodePoint(Integer.parseInt(escaped.substring(i + 3, close), 16));
                i = close + 1;
            } else {
                out.append(escaped.charAt(i++));
            }
        }
        return out.toString();
    }
}
