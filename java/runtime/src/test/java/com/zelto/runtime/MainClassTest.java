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

    // The only test that runs the launcher's entry: it changes what the process knows about its start,
    // and the splash state every launcher start shares.
    @Test
    void theLauncherEntryChecksItsArgumentsAndStartsMainWithTheRest() throws Throwable {
        Zelto.setSplashText("from the API");
        assertEquals(2, ZeltoController.getAction());
        assertEquals("from the API", ZeltoController.getText());
        assertEquals(0, ZeltoController.getAction());
        assertEquals(false, Zelto.isLauncherStart());
        assertEquals("", Zelto.commandName());
        IllegalArgumentException tooFew = assertThrows(IllegalArgumentException.class,
                () -> WinLauncher.main(new String[] {"false", "x.Y", "", "", "false"}));
        assertTrue(tooFew.getMessage().contains("six arguments"), tooFew.getMessage());
        WinLauncher.main(new String[] {"false", "com/zelto/runtime/MainClassTest$Application", "", "", "false",
                "/opt/app/launcher", "one", "two words"});
        assertEquals(Arrays.asList("one", "two words"), Arrays.asList(lastArguments));
        // Once main is over the splash goes, or the launcher's splash thread would keep the process alive.
        assertEquals(1, ZeltoController.getAction());
        assertEquals(true, Zelto.isLauncherStart());
        assertEquals("/opt/app/launcher", Zelto.commandName());
        Throwable thrown = assertThrows(Throwable.class, () -> WinLauncher.main(
                new String[] {"false", "com.zelto.runtime.MainClassTest$Application", "", "", "false", "c", "fail"}));
        assertSame(FAILURE, thrown);
    }

    @Test
    void consoleCodePagesMapToJavaCharsets() {
        assertEquals("UTF-8", ConsoleEncoding.charsetFor("cp65001"));
        assertEquals("IBM437", ConsoleEncoding.charsetFor("cp437"));
        assertEquals("windows-1252", ConsoleEncoding.charsetFor("cp1252"));
        // The Windows code pages, not IBM's of the same number, which garble these scripts.
        assertEquals("x-windows-874", ConsoleEncoding.charsetFor("cp874"));
        assertEquals("windows-31j", ConsoleEncoding.charsetFor("cp932"));
        assertEquals("x-windows-949", ConsoleEncoding.charsetFor("cp949"));
        assertEquals("x-windows-950", ConsoleEncoding.charsetFor("CP950"));
        assertEquals(null, ConsoleEncoding.charsetFor("cp99999"));
        assertEquals(null, ConsoleEncoding.charsetFor("not a charset!"));
        assertEquals(null, ConsoleEncoding.charsetFor(""));
    }

    // Output sent to a file or a pipe keeps the default charset: only a console gets the code page.
    @Test
    void theCodePageAppliesOnlyWithAConsole() {
        java.io.PrintStream out = System.out;
        java.io.PrintStream err = System.err;
        try {
            ConsoleEncoding.apply("cp850", false, false, false);
            assertSame(out, System.out);
            assertSame(err, System.err);
            ConsoleEncoding.apply("cp850", false, true, true);
            assertTrue(System.out != out);
            assertSame(err, System.err);
        } finally {
            System.setOut(out);
            System.setErr(err);
        }
    }
}
