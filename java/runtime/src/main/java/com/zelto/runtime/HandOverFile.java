package com.zelto.runtime;

/**
 * The hand-over file a later start writes: UTF-16LE text, each line ended by a line
 * feed. The first line holds the arguments; a second line, when there is one, the
 * later start's working directory. A reader that takes only the first line still
 * gets exactly the arguments.
 */
final class HandOverFile {
    /** What one complete file holds. */
    static final class Content {
        final String line;
        /** Null when the writer did not give it. */
        final String workingDirectory;

        Content(String line, String workingDirectory) {
            this.line = line;
            this.workingDirectory = workingDirectory;
        }
    }

    private HandOverFile() {}

    /**
     * The first line without its line feed, or null while the file is not complete (no
     * final line feed yet, or half a code unit). A surrogate without its partner
     * becomes U+FFFD; every other unit stays as it is.
     */
    static String line(byte[] bytes) {
        Content content = read(bytes);
        return content == null ? null : content.line;
    }

    /** The file's lines, or null while the file is not complete. */
    static Content read(byte[] bytes) {
        int n = bytes.length;
        if (n < 2 || n % 2 != 0 || bytes[n - 2] != '\n' || bytes[n - 1] != 0) return null;
        char[] units = new char[n / 2 - 1];
        for (int i = 0; i < units.length; i++)
            units[i] = (char) ((bytes[2 * i] & 0xFF) | (bytes[2 * i + 1] & 0xFF) << 8);
        String text = repaired(units);
        int end = text.indexOf('\n');
        if (end < 0) return new Content(text, null);
        int next = text.indexOf('\n', end + 1);
        return new Content(text.substring(0, end), text.substring(end + 1, next < 0 ? text.length() : next));
    }

    private static String repaired(char[] units) {
        for (int i = 0; i < units.length; i++) {
            if (Character.isHighSurrogate(units[i]) && i + 1 < units.length && Character.isLowSurrogate(units[i + 1]))
                ++i;
            else if (Character.isSurrogate(units[i]))
                units[i] = '\ufffd';
        }
        return new String(units);
    }
}
