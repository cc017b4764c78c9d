package com.zelto.maven;

/** A failure of the plugin's own tools, reported to Maven as a build error. */
final class ToolException extends Exception {
    private static final long serialVersionUID = 1L;

    ToolException(String message) {
        super(message);
    }
}
