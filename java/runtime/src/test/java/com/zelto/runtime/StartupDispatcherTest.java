package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;

class StartupDispatcherTest {
    // Only a guard against a hung test; deliveries normally take microseconds.
    private static final long GUARD_SECONDS = 60;

    /** Records deliveries with the thread they came on. */
    static final class Recorder implements StartupListener {
        final BlockingQueue<String> seen = new LinkedBlockingQueue<String>();

        @Override
        public void startupPerformed(String[] arguments) {
            seen.add(Thread.currentThread().getName() + " " + Thread.currentThread().isDaemon() + " "
                    + Arrays.toString(arguments));
        }

        List<String> take(int count) throws InterruptedException {
            List<String> taken = new ArrayList<String>();
            for (int i = 0; i < count; i++) {
                String next = seen.poll(GUARD_SECONDS, TimeUnit.SECONDS);
                assertNotNull(next, "delivery " + i + " never came");
                taken.add(next);
            }
            return taken;
        }
    }

    private static String on(String arguments) {
        return "zelto-startup-listeners true " + arguments;
    }

    @Test
    void handOversBeforeAnyListenerWaitAndComeInOrderExactlyOnce() throws Exception {
        StartupDispatcher dispatcher = new StartupDispatcher();
        dispatcher.submit(new String[] {"one"});
        dispatcher.submit(new String[] {"two", "words"});
        dispatcher.submit(new String[0]);
        Recorder first = new Recorder();
        dispatcher.addListener(first);
        dispatcher.submit(new String[] {"four"});
        assertEquals(Arrays.asList(on("[one]"), on("[two, words]"), on("[]"), on("[four]")), first.take(4));
        Recorder second = new Recorder();
        dispatcher.addListener(second);
        dispatcher.submit(new String[] {"five"});
        assertEquals(Arrays.asList(on("[five]")), first.take(1));
        assertEquals(Arrays.asList(on("[five]")), second.take(1));
        dispatcher.removeListener(second);
        dispatcher.submit(new String[] {"six"});
        assertEquals(Arrays.asList(on("[six]")), first.take(1));
        assertEquals(0, first.seen.size() + second.seen.size());
    }

    @Test
    void aFailingListenerStopsNeitherTheOthersNorLaterDeliveries() throws Exception {
        StartupDispatcher dispatcher = new StartupDispatcher();
        dispatcher.addListener(new StartupListener() {
            @Override
            public void startupPerformed(String[] arguments) {
                throw new IllegalStateException("listener failure (expected by the test)");
            }
        });
        Recorder recorder = new Recorder();
        dispatcher.addListener(recorder);
        dispatcher.submit(new String[] {"a"});
        dispatcher.submit(new String[] {"b"});
        assertEquals(Arrays.asList(on("[a]"), on("[b]")), recorder.take(2));
    }

    @Test
    void aListenerCannotChangeTheArraysOthersGet() throws Exception {
        StartupDispatcher dispatcher = new StartupDispatcher();
        dispatcher.addListener(new StartupListener() {
            @Override
            public void startupPerformed(String[] arguments) {
                if (arguments.length > 0) arguments[0] = "changed";
            }
        });
        Recorder recorder = new Recorder();
        dispatcher.addListener(recorder);
        String[] submitted = {"original"};
        dispatcher.submit(submitted);
        submitted[0] = "changed too";
        assertEquals(Arrays.asList(on("[original]")), recorder.take(1));
    }

    @Test
    void aListenerThatOverridesTheDirectoryMethodGetsTheWorkingDirectory() throws Exception {
        StartupDispatcher dispatcher = new StartupDispatcher();
        final BlockingQueue<String> seen = new LinkedBlockingQueue<String>();
        dispatcher.addListener(new StartupListener() {
            @Override
            public void startupPerformed(String[] arguments) {
                seen.add("without " + Arrays.toString(arguments));
            }

            @Override
            public void startupPerformed(String[] arguments, String workingDirectory) {
                seen.add(Arrays.toString(arguments) + " in " + workingDirectory);
            }
        });
        Recorder plain = new Recorder();
        dispatcher.addListener(plain);
        dispatcher.submit(new HandOver(new String[] {"file.txt"}, "/home/user/docs"));
        assertEquals("[file.txt] in /home/user/docs", seen.poll(GUARD_SECONDS, TimeUnit.SECONDS));
        assertEquals(Arrays.asList(on("[file.txt]")), plain.take(1));
    }

    @Test
    void handOversThatNobodyReceivesAreNamedOnceOnStandardError() throws Exception {
        java.io.PrintStream originalErr = System.err;
        java.io.ByteArrayOutputStream captured = new java.io.ByteArrayOutputStream();
        System.setErr(new java.io.PrintStream(captured, true));
        try {
            StartupDispatcher dispatcher = new StartupDispatcher(200);
            dispatcher.submit(new String[] {"one"});
            long deadline = System.currentTimeMillis() + GUARD_SECONDS * 1000;
            while (captured.size() == 0 && System.currentTimeMillis() < deadline) Thread.sleep(10);
            dispatcher.submit(new String[] {"two"});
            Thread.sleep(600);
            String text = captured.toString("UTF-8");
            assertTrue(text.contains("Zelto.addStartupListener"), text);
            assertEquals(text.indexOf("Zelto:"), text.lastIndexOf("Zelto:"), text);
            Recorder late = new Recorder();
            dispatcher.addListener(late);
            assertEquals(Arrays.asList(on("[one]"), on("[two]")), late.take(2));
        } finally {
            System.setErr(originalErr);
        }
    }

    @Test
    void aListenerRegisteredInTimeHearsNoWarning() throws Exception {
        java.io.PrintStream originalErr = System.err;
        java.io.ByteArrayOutputStream captured = new java.io.ByteArrayOutputStream();
        System.setErr(new java.io.PrintStream(captured, true));
        try {
            StartupDispatcher dispatcher = new StartupDispatcher(300);
            Recorder recorder = new Recorder();
            dispatcher.submit(new String[] {"early"});
            dispatcher.addListener(recorder);
            assertEquals(Arrays.asList(on("[early]")), recorder.take(1));
            Thread.sleep(600);
            assertEquals("", captured.toString("UTF-8"));
        } finally {
            System.setErr(originalErr);
        }
    }
}
