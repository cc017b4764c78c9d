package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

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

    static String called;

    /** Entry points a runtime of Java 25 starts, and the ones it does not. */
    static class InstanceWithArguments {
        void main(String[] args) {
            called = "instance main(String[]) " + Arrays.asList(args);
        }

        void main() {
            called = "main() although main(String[]) is there";
        }
    }

    static class InstanceWithout {
        protected void main() {
            called = "instance main()";
        }
    }

    static class StaticWithout {
        static void main() {
            called = "static main()";
        }
    }

    static class Inherits extends InstanceWithout {}

    static class WithoutConstructor {
        private WithoutConstructor() {}

        void main() {
            called = "constructed without a usable constructor";
        }
    }

    static class PrivateMain {
        @SuppressWarnings("unused")
        private void main() {
            called = "private main";
        }
    }

    static class PrivateWithArgumentsPublicWithout {
        @SuppressWarnings("unused")
        private static void main(String[] args) {
            called = "private main(String[])";
        }

        void main() {
            called = "main() past a private main(String[])";
        }
    }

    static class ReturnsAValue {
        int main(String[] args) {
            called = "main with a result";
            return 0;
        }
    }

    @Test
    void fromJava25EveryEntryPointThatJavaStartsRuns() throws Throwable {
        String[][] cases = {
            {"MainClassTest$InstanceWithArguments", "instance main(String[]) [a, b c]"},
            {"MainClassTest$InstanceWithout", "instance main()"},
            {"MainClassTest$StaticWithout", "static main()"},
            {"MainClassTest$Inherits", "instance main()"},
            {"MainClassTest$PrivateWithArgumentsPublicWithout", "main() past a private main(String[])"},
            {"MainClassTest$Application", null},
        };
        for (String[] c : cases) {
            called = null;
            lastArguments = null;
            MainClass.find("com.zelto.runtime." + c[0], 25).invoke(new String[] {"a", "b c"});
            assertEquals(c[1], called, c[0]);
            if (c[1] == null) assertEquals(Arrays.asList("a", "b c"), Arrays.asList(lastArguments));
        }
    }

    @Test
    void entryPointsNoJavaStartsAreRefusedAndBefore25OnlyTheStaticOne() {
        String[][] cases = {
            {"MainClassTest$WithoutConstructor", "25", "no non-private constructor without arguments"},
            {"MainClassTest$PrivateMain", "25", "has no main method"},
            {"MainClassTest$ReturnsAValue", "25", "has no main method"},
            {"MainClassTest$InstanceWithout", "24", "has no method public static void main(String[])"},
            {"MainClassTest$StaticWithout", "17", "has no method public static void main(String[])"},
            {"MainClassTest$InstanceWithArguments", "8", "has no method public static void main(String[])"},
        };
        for (String[] c : cases) {
            called = null;
            IllegalStateException e = assertThrows(IllegalStateException.class,
                    () -> MainClass.find("com.zelto.runtime." + c[0], Integer.parseInt(c[1])));
            assertTrue(e.getMessage().contains(c[2]), c[0] + ": " + e.getMessage());
            assertEquals(null, called);
        }
    }

    @Test
    void theRuntimesFeatureReleaseIsRead() {
        // The release as the version text gives it ("17.0.15" is 17, "1.8.0_402" is 8).
        String version = System.getProperty("java.version").replaceFirst("^1\\.", "");
        assertEquals(Integer.parseInt(version.replaceFirst("[^0-9].*$", "")), MainClass.runtimeFeature());
    }

    @Test
    void slashOrDotSeparatedNamesFindMain() throws Throwable {
        for (String name : new String[] {"com.zelto.runtime.MainClassTest$Application",
                "com/zelto/runtime/MainClassTest$Application"}) {
            MainClass.find(name).invoke(new String[] {"x", "y z"});
            assertEquals(Arrays.asList("x", "y z"), Arrays.asList(lastArguments));
        }
    }

    @Test
    void whatMainThrowsComesOutUnwrapped() throws Exception {
        MainClass main = MainClass.find("com.zelto.runtime.MainClassTest$Application");
        Throwable thrown = assertThrows(Throwable.class, () -> main.invoke(new String[] {"fail"}));
        assertSame(FAILURE, thrown);
    }

    @Test
    void aMissingClassOrMethodIsNamed() {
        for (String name : new String[] {"com.example.Missing", "com.zelto.runtime.MainClassTest$NotStatic",
                "com.zelto.runtime.MainClassTest"}) {
            IllegalStateException e = assertThrows(IllegalStateException.class, () -> MainClass.find(name, 24));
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
        // Once main is over the launcher is told, and closes the splash as its configuration says.
        assertEquals(3, ZeltoController.getAction());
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
