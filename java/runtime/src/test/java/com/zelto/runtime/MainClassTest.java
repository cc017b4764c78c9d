package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Method;
import java.util.Arrays;
import org.junit.jupiter.api.Test;

class MainClassTest {
    static String[] lastArguments;
    static final IllegalStateException FAILURE = new IllegalStateException("main failed on purpose");

    /** A main class for the tests. */
    public static final class Application {
        public static void main(String[] args) {
            lastArguments = args;
            if (args.length > 0 && args[0].equals("fail")) throw FAILURE;
        }
    }

    /** A class whose main is not static. */
    public static final class NotStatic {
        public void main(String[] args) {}
    }

    @Test
    void slashOrDotSeparatedNamesFindMain() throws Throwable {
        for (String name : new String[] {"com.zelto.runtime.MainClassTest$Application",
                "com/zelto/runtime/MainClassTest$Application"}) {
            MainClass.invoke(MainClass.find(name), new String[] {"x", "y z"});
            assertEquals(Arrays.asList("x", "y z"), Arrays.asList(lastArguments));
        }
    }

    @Test
    void whatMainThrowsComesOutUnwrapped() throws Exception {
        Method main = MainClass.find("com.zelto.runtime.MainClassTest$Application");
        Throwable thrown = assertThrows(Throwable.class, () -> MainClass.invoke(main, new String[] {"fail"}));
        assertSame(FAILURE, thrown);
    }

    @Test
    void aMissingClassOrMethodIsNamed() {
        for (String name : new String[] {"com.example.Missing", "com.zelto.runtime.MainClassTest$NotStatic",
                "com.zelto.runtime.MainClassTest"}) {
            IllegalStateException e = assertThrows(IllegalStateException.class, () -> MainClass.find(name));
            assertTrue(e.getMessage().contains(name), e.getMessage());
        }
    }

    @Test
    void launcherFactsWithoutALauncher() {
        assertEquals(false, Zelto.isLauncherStart());
        assertEquals("", Zelto.commandName());
    }

    @Test
    void consoleCodePagesMapToJavaCharsets() {
        assertEquals("UTF-8", ConsoleEncoding.charsetFor("cp65001"));
        assertEquals("IBM437", ConsoleEncoding.charsetFor("cp437"));
        assertEquals("windows-1252", ConsoleEncoding.charsetFor("cp1252"));
        assertEquals(null, ConsoleEncoding.charsetFor("cp99999"));
        assertEquals(null, ConsoleEncoding.charsetFor("not a charset!"));
        assertEquals(null, ConsoleEncoding.charsetFor(""));
    }
}
