package com.zelto.runtime;

/** The hand-over file a later start writes: one line of UTF-16LE text ended by a line feed. */
final class HandOverFile {
    private HandOverFile() {}

    /**
     * The line without its line feed, or null while the file is not complete (no
     * final line feed yet, or half a code unit). A surrogate without its partner
     * becomes U+FFFD; every other unit stays as it is.
     */
    static String line(byte[] bytes) {
        int n = bytes.length;
        if (n < 2 || n % 2 != 0 || bytes[n - 2] != '\n' || bytes[n - 1] != 0) return null;
        char[] units = new char[n / 2 - 1];
        for (int i = 0; i < units.length; i++)
            units[i] = (char) ((bytes[2 * i] & 0xFF) | (bytes[2 * i + 1] & 0xFF) << 8);
        for (int i = 0; i < units.length; i++) {
            if (Character.isHighSurrogate(units[i]) && i + 1 < units.length && Character.isLowSurrogate(units[i + 1]))
                ++i;
            else if (Character.isSurrogate(units[i]))
                units[i] = '\ufffd';
        }
        return new String(units);
    }
}
