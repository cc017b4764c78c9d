package com.zelto.runtime;

import java.util.ArrayList;
import java.util.List;

/**
 * The hand-over file a later start writes: UTF-16LE text without byte-order mark.
 *
 * <pre>
 * line 1   the arguments on one line, split by the launcher's rules (empty when they cannot be written so)
 * line 2   the later start's working directory (empty when unknown or not writable on one line)
 * line 3   ZELTO-EXACT/1
 * records  a&lt;n&gt;:&lt;n units&gt;LF for each argument in order, d&lt;n&gt;:&lt;n units&gt;LF for the directory
 * last     end LF, and nothing after it
 * </pre>
 *
 * <p>The records carry each text exactly, whatever it holds (line feeds, quotes of both kinds,
 * unpaired surrogates), and the final {@code end} tells a whole file from one still being
 * written. A reader that takes only the first line still gets the arguments whenever they can
 * stand on one line. A file of an older launcher has only the first line, or the first two;
 * it is read by its lines.
 */
final class HandOverFile {
    static final String EXACT_MARKER = "ZELTO-EXACT/1";
    private static final String END = "end\n";
    // A record's length has at most this many digits: far more than any command line holds.
    private static final int MAX_DIGITS = 9;

    /** What one complete file holds. */
    static final class Content {
        /** The first line, without its line feed. */
        final String line;
        /** The exact arguments; null in a file of an older launcher (then split {@link #line}). */
        final String[] arguments;
        /** Null when the writer did not give it. */
        final String workingDirectory;

        Content(String line, String[] arguments, String workingDirectory) {
            this.line = line;
            this.arguments = arguments;
            this.workingDirectory = workingDirectory;
        }
    }

    /** A file that can never become a hand-over, however long its writer goes on. */
    static final class Malformed extends Exception {
        private static final long serialVersionUID = 1L;

        Malformed(String problem) {
            super(problem);
        }
    }

    private HandOverFile() {}

    /**
     * The first line without its line feed, or null while the file is not complete. A
     * surrogate without its partner becomes U+FFFD; every other unit stays as it is.
     */
    static String line(byte[] bytes) {
        try {
            Content content = read(bytes);
            return content == null ? null : content.line;
        } catch (Malformed e) {
            return null;
        }
    }

    /** The file's content, or null while the file is not complete (no final line feed, half a code unit). */
    static Content read(byte[] bytes) throws Malformed {
        if (bytes.length % 2 != 0) return null;
        Units units = new Units(bytes);
        int firstEnd = units.indexOf('\n', 0);
        if (firstEnd < 0) return null;
        String line = units.repaired(0, firstEnd);
        if (firstEnd + 1 == units.length) return new Content(line, null, null);
        int secondEnd = units.indexOf('\n', firstEnd + 1);
        if (secondEnd < 0) return null;
        String directoryLine = units.repaired(firstEnd + 1, secondEnd);
        int third = secondEnd + 1;
        String directory = directoryLine.isEmpty() ? null : directoryLine;
        if (third == units.length) return new Content(line, null, directory);
        if (!units.startsWith(EXACT_MARKER + "\n", third)) {
            // A prefix of the marker may still grow into it; anything else is an older launcher's file.
            if (units.isPrefixOf(EXACT_MARKER + "\n", third)) return null;
            if (units.get(units.length - 1) != '\n') return null;
            return new Content(line, null, directory);
        }
        return readExact(units, line, third + EXACT_MARKER.length() + 1);
    }

    private static Content readExact(Units units, String line, int position) throws Malformed {
        List<String> arguments = new ArrayList<String>();
        String directory = null;
        while (true) {
            if (position >= units.length) return null;
            char tag = units.get(position);
            if (tag == 'e') {
                if (units.isPrefixOf(END, position) && position + END.length() > units.length) return null;
                if (units.startsWith(END, position) && position + END.length() == units.length)
                    return new Content(line, arguments.toArray(new String[0]), directory);
                throw new Malformed("its end is damaged");
            }
            if (tag != 'a' && tag != 'd') throw new Malformed("it holds an unknown record");
            if (tag == 'd' && directory != null) throw new Malformed("it names two directories");
            int colon = position + 1;
            long length = 0;
            for (; colon < units.length && units.get(colon) != ':'; ++colon) {
                char digit = units.get(colon);
                if (digit < '0' || digit > '9' || colon - position > MAX_DIGITS)
                    throw new Malformed("a record's length is damaged");
                length = length * 10 + (digit - '0');
            }
            if (colon >= units.length) return null;
            if (colon == position + 1) throw new Malformed("a record has no length");
            long after = colon + 1 + length;
            if (after >= units.length) return null;
            if (units.get((int) after) != '\n') throw new Malformed("a record is longer than its length says");
            String text = units.exact(colon + 1, (int) after);
            if (tag == 'a')
                arguments.add(text);
            else
                directory = text;
            position = (int) after + 1;
        }
    }

    /** The file's UTF-16 code units, read where they lie. */
    private static final class Units {
        final byte[] bytes;
        final int length;

        Units(byte[] bytes) {
            this.bytes = bytes;
            this.length = bytes.length / 2;
        }

        char get(int i) {
            return (char) ((bytes[2 * i] & 0xFF) | (bytes[2 * i + 1] & 0xFF) << 8);
        }

        int indexOf(char c, int from) {
            for (int i = from; i < length; i++)
                if (get(i) == c) return i;
            return -1;
        }

        boolean startsWith(String text, int at) {
            if (at + text.length() > length) return false;
            for (int i = 0; i < text.length(); i++)
                if (get(at + i) != text.charAt(i)) return false;
            return true;
        }

        /** Whether the units from {@code at} to the end are the start of {@code text} (and fewer). */
        boolean isPrefixOf(String text, int at) {
            int rest = length - at;
            return rest < text.length() && startsWith(text.substring(0, rest), at);
        }

        String exact(int from, int to) {
            char[] chars = new char[to - from];
            for (int i = 0; i < chars.length; i++) chars[i] = get(from + i);
            return new String(chars);
        }

        // The lines an older reader took: a surrogate without its partner becomes U+FFFD.
        String repaired(int from, int to) {
            char[] chars = exact(from, to).toCharArray();
            for (int i = 0; i < chars.length; i++) {
                if (Character.isHighSurrogate(chars[i]) && i + 1 < chars.length
                        && Character.isLowSurrogate(chars[i + 1]))
                    ++i;
                else if (Character.isSurrogate(chars[i]))
                    chars[i] = '\ufffd';
            }
            return new String(chars);
        }
    }
}
