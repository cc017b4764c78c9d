package com.zelto.maven;

import java.nio.file.attribute.FileTime;
import java.time.Instant;
import java.time.OffsetDateTime;
import java.time.format.DateTimeParseException;

/** {@code project.build.outputTimestamp}, as Maven's archiver reads it. */
final class OutputTimestamp {
    private OutputTimestamp() {}

    /**
     * Seconds since 1970 or an ISO 8601 time with an offset; null when unset (a value of one
     * character or none switches it off, as for the archiver).
     *
     * @throws ToolException for any other text
     */
    static FileTime parse(String value) throws ToolException {
        if (value == null || value.trim().length() < 2) return null;
        String text = value.trim();
        try {
            if (text.chars().allMatch(Character::isDigit)) return FileTime.from(Instant.ofEpochSecond(Long.parseLong(text)));
            return FileTime.from(OffsetDateTime.parse(text).toInstant());
        } catch (DateTimeParseException | NumberFormatException e) {
            throw new ToolException("project.build.outputTimestamp: '" + value
                    + "' is neither seconds since 1970 nor an ISO 8601 time such as 2026-01-01T00:00:00Z");
        }
    }
}
