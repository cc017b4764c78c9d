package com.zelto.runtime;

/** One later start's hand-over: its arguments and, when it told it, its working directory. */
final class HandOver {
    final String[] arguments;
    /** Null when the later start did not give it. */
    final String workingDirectory;

    HandOver(String[] arguments, String workingDirectory) {
        this.arguments = arguments;
        this.workingDirectory = workingDirectory;
    }
}
