package com.zelto.runtime;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * Hands each later start's arguments to the registered listeners on one daemon
 * thread, in arrival order, exactly once each. Arguments that arrive while no
 * listener is registered wait for the first one; when they have waited long, one
 * line on standard error says how to receive them.
 */
final class StartupDispatcher {
    static final long UNHEARD_MILLIS = 10000;

    private final ArrayDeque<HandOver> pending = new ArrayDeque<HandOver>();
    private final List<StartupListener> listeners = new ArrayList<StartupListener>();
    private final long unheardMillis;
    private Thread thread;
    private long oldestPendingSince;
    private boolean unheardReported;

    StartupDispatcher() {
        this(UNHEARD_MILLIS);
    }

    StartupDispatcher(long unheardMillis) {
        this.unheardMillis = unheardMillis;
    }

    synchronized void addListener(StartupListener listener) {
        if (listener == null) throw new NullPointerException("listener");
        listeners.add(listener);
        startThread();
        notifyAll();
    }

    synchronized void removeListener(StartupListener listener) {
        listeners.remove(listener);
    }

    synchronized void submit(String[] arguments) {
        submit(new HandOver(arguments, null));
    }

    synchronized void submit(HandOver handOver) {
        if (pending.isEmpty()) oldestPendingSince = System.currentTimeMillis();
        pending.addLast(new HandOver(handOver.arguments.clone(), handOver.workingDirectory));
        startThread();
        notifyAll();
    }

    private void startThread() {
        if (thread != null) return;
        thread = new Thread(new Runnable() {
            @Override
            public void run() {
                deliverForever();
            }
        }, "zelto-startup-listeners");
        thread.setDaemon(true);
        thread.start();
    }

    private void deliverForever() {
        while (true) {
            HandOver handOver;
            StartupListener[] receivers;
            synchronized (this) {
                while (pending.isEmpty() || listeners.isEmpty()) {
                    try {
                        wait(untilUnheard());
                    } catch (InterruptedException e) {
                        return;
                    }
                    reportUnheard();
                }
                handOver = pending.removeFirst();
                oldestPendingSince = System.currentTimeMillis();
                receivers = listeners.toArray(new StartupListener[0]);
            }
            for (StartupListener receiver : receivers) deliver(receiver, handOver);
        }
    }

    // How long to wait before the hand-overs waiting for a listener are worth a word; 0: no limit.
    private long untilUnheard() {
        if (unheardReported || pending.isEmpty() || !listeners.isEmpty()) return 0;
        return Math.max(1, oldestPendingSince + unheardMillis - System.currentTimeMillis());
    }

    private void reportUnheard() {
        if (unheardReported || pending.isEmpty() || !listeners.isEmpty()) return;
        if (System.currentTimeMillis() - oldestPendingSince < unheardMillis) return;
        unheardReported = true;
        System.err.println("Zelto: a later start handed its arguments over to this running application, but "
                + "nothing receives them; register a listener with Zelto.addStartupListener to receive them");
    }

    // A failing listener must not stop the deliveries to the others or the later ones.
    private static void deliver(StartupListener receiver, HandOver handOver) {
        try {
            receiver.startupPerformed(handOver.arguments.clone(), handOver.workingDirectory);
        } catch (Throwable failure) {
            failure.printStackTrace();
        }
    }
}
