package com.zelto.runtime;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * Hands each later start's arguments to the registered listeners on one daemon
 * thread, in arrival order, exactly once each. Arguments that arrive while no
 * listener is registered wait for the first one.
 */
final class StartupDispatcher {
    private final ArrayDeque<String[]> pending = new ArrayDeque<String[]>();
    private final List<StartupListener> listeners = new ArrayList<StartupListener>();
    private Thread thread;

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
        pending.addLast(arguments.clone());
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
            String[] arguments;
            StartupListener[] receivers;
            synchronized (this) {
                while (pending.isEmpty() || listeners.isEmpty()) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                arguments = pending.removeFirst();
                receivers = listeners.toArray(new StartupListener[0]);
            }
            for (StartupListener receiver : receivers) deliver(receiver, arguments);
        }
    }

    // A failing listener must not stop the deliveries to the others or the later ones.
    private static void deliver(StartupListener receiver, String[] arguments) {
        try {
            receiver.startupPerformed(arguments.clone());
        } catch (Throwable failure) {
            failure.printStackTrace();
        }
    }
}
