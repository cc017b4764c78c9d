package com.zelto.runtime;

import java.util.ArrayList;
import java.util.List;

/** A first-run handler listed for the service loader; the tests choose its answer or what it throws. */
public final class RecordingFirstRunHandler implements FirstRunHandler {
    static volatile boolean answer = true;
    static volatile RuntimeException failure;
    static final List<String> CALLS = new ArrayList<String>();

    @Override
    public boolean firstRun() {
        synchronized (CALLS) {
            CALLS.add("firstRun");
        }
        if (failure != null) throw failure;
        return answer;
    }
}
