package com.zelto.maven;

import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** A Maven version as the four numbers of Windows version information. */
final class WindowsVersion {
    private static final Pattern LEADING_NUMBERS = Pattern.compile("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?(?:\\.(\\d+))?");
    private static final int MAX_PART = 65535;

    private WindowsVersion() {}

    /**
     * The leading numbers of {@code mavenVersion}, padded to four: {@code 1.2.3-SNAPSHOT} gives
     * {@code 1.2.3.0}, {@code 2} gives {@code 2.0.0.0}. Null when the version does not begin with
     * a number or a number does not fit in 16 bits.
     */
    static String of(String mavenVersion) {
        if (mavenVersion == null) return null;
        Matcher m = LEADING_NUMBERS.matcher(mavenVersion.trim());
        if (!m.find()) return null;
        StringBuilder result = new StringBuilder();
        for (int group = 1; group <= 4; group++) {
            String part = m.group(group);
            long value = part == null ? 0 : parse(part);
            if (value < 0 || value > MAX_PART) return null;
            if (group > 1) result.append('.');
            result.append(value);
        }
        return result.toString();
    }

    private static long parse(String digits) {
        return digits.length() > 6 ? -1 : Long.parseLong(digits);
    }
}
