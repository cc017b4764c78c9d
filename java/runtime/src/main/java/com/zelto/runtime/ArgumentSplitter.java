package com.zelto.runtime;

import java.util.List;

/**
 * The launcher's rule for a line of arguments: blanks separate, double or single
 * quotes group, and there is no escape character (backslashes are ordinary).
 * A closing quote ends its argument.
 */
final class ArgumentSplitter {
    private ArgumentSplitter() {}

    /**
     * Appends the arguments of {@code text} to {@code into}; false (with the
     * arguments before it appended) when a quote is never closed.
     */
    static boolean split(String text, List<String> into) {
        int p = 0;
        while (p < text.length()) {
            int blank = text.indexOf(' ', p);
            if (blank == p) {
                ++p;
                continue;
            }
            int quote = firstQuote(text, p);
            if (blank >= 0 && (quote < 0 || blank < quote)) {
                into.add(text.substring(p, blank));
                p = blank + 1;
                continue;
            }
            if (quote < 0) {
                into.add(text.substring(p));
                return true;
            }
            int close = text.indexOf(text.charAt(quote), quote + 1);
            if (close < 0) return false;
            into.add(text.substring(p, quote) + text.substring(quote + 1, close));
            p = close + 1;
            if (p < text.length() && text.charAt(p) == ' ') ++p;
        }
        return true;
    }

    private static int firstQuote(String text, int from) {
        int dq = text.indexOf('"', from);
        int sq = text.indexOf('\'', from);
        if (dq < 0) return sq;
        if (sq < 0) return dq;
        return Math.min(dq, sq);
    }
}
