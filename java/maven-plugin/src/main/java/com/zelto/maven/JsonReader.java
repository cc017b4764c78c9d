package com.zelto.maven;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Reads one JSON document into maps, lists, strings, numbers ({@link Long} or {@link Double}),
 * booleans and nulls: enough for the builder's own documents, without a library the plugin
 * would have to carry.
 */
final class JsonReader {
    private final String text;
    private int at;

    private JsonReader(String text) {
        this.text = text;
    }

    /** The document's value; a malformed document or anything after it is an error. */
    static Object parse(String text) throws ToolException {
        JsonReader reader = new JsonReader(text);
        Object value = reader.value();
        reader.skipBlanks();
        if (reader.at != text.length()) throw reader.error("text after the document");
        return value;
    }

    private Object value() throws ToolException {
        skipBlanks();
        if (at >= text.length()) throw error("the document ends early");
        char c = text.charAt(at);
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return string();
        if (text.startsWith("true", at)) return word("true", Boolean.TRUE);
        if (text.startsWith("false", at)) return word("false", Boolean.FALSE);
        if (text.startsWith("null", at)) return word("null", null);
        return number();
    }

    private Map<String, Object> object() throws ToolException {
        Map<String, Object> members = new LinkedHashMap<>();
        expect('{');
        if (next() == '}') return closing('}', members);
        do {
            skipBlanks();
            String name = string();
            expect(':');
            members.put(name, value());
        } while (comma());
        return closing('}', members);
    }

    private List<Object> array() throws ToolException {
        List<Object> items = new ArrayList<>();
        expect('[');
        if (next() == ']') return closing(']', items);
        do items.add(value());
        while (comma());
        return closing(']', items);
    }

    private String string() throws ToolException {
        expect('"');
        StringBuilder out = new StringBuilder();
        while (true) {
            if (at >= text.length()) throw error("a string is not closed");
            char c = text.charAt(at++);
            if (c == '"') return out.toString();
            if (c != '\\') {
                out.append(c);
                continue;
            }
            if (at >= text.length()) throw error("a string is not closed");
            char escaped = text.charAt(at++);
            int simple = "\"\\/bfnrt".indexOf(escaped);
            if (simple >= 0) out.append("\"\\/\b\f\n\r\t".charAt(simple));
            else if (escaped == 'u' && at + 4 <= text.length()) out.append(hex(text.substring(at, at += 4)));
            else throw error("unknown escape \\" + escaped);
        }
    }

    private char hex(String digits) throws ToolException {
        try {
            return (char) Integer.parseInt(digits, 16);
        } catch (NumberFormatException e) {
            throw error("bad \\u escape " + digits);
        }
    }

    private Object number() throws ToolException {
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
        String digits = text.substring(start, at);
        try {
            if (digits.matches("-?[0-9]+")) return Long.valueOf(digits);
            return Double.valueOf(digits);
        } catch (NumberFormatException e) {
            at = start;
            throw error("unexpected text");
        }
    }

    private Object word(String word, Object value) {
        at += word.length();
        return value;
    }

    private boolean comma() {
        if (next() != ',') return false;
        at++;
        return true;
    }

    private <T> T closing(char close, T value) throws ToolException {
        expect(close);
        return value;
    }

    private void expect(char c) throws ToolException {
        if (next() != c) throw error("expected '" + c + "'");
        at++;
    }

    /** The next character after blanks, or 0 at the end. */
    private char next() {
        skipBlanks();
        return at < text.length() ? text.charAt(at) : 0;
    }

    private void skipBlanks() {
        while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) at++;
    }

    private ToolException error(String problem) {
        return new ToolException("malformed JSON at character " + at + ": " + problem);
    }
}
