package com.zelto.runtime;

import java.lang.management.ManagementFactory;
import java.time.Instant;
import java.util.Optional;

/** When this process started: the launcher's own start, which comes before the VM's. */
final class ProcessStart {
    // On Java 8 only the VM's start is known; the launcher ran a while before it.
    static final long VM_START_ALLOWANCE_MILLIS = 60000;

    private ProcessStart() {}

    /** The start in milliseconds since the epoch, as early as it can be known. */
    static long millis() {
        try {
            // ProcessHandle exists from Java 9 on; the library is built for Java 8.
            Class<?> handles = Class.forName("java.lang.ProcessHandle");
            Object current = handles.getMethod("current").invoke(null);
            Object info = handles.getMethod("info").invoke(current);
            // Called through the public interfaces: the classes behind them are not accessible.
            Object start = Class.forName("java.lang.ProcessHandle$Info").getMethod("startInstant").invoke(info);
            Optional<?> present = (Optional<?>) start;
            if (present.isPresent()) return ((Instant) present.get()).toEpochMilli();
        } catch (Exception | LinkageError e) {
            // fall back to the VM's start
        }
        return ManagementFactory.getRuntimeMXBean().getStartTime() - VM_START_ALLOWANCE_MILLIS;
    }
}
