package com.zelto.runtime;

import java.io.BufferedOutputStream;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.io.UnsupportedEncodingException;
import java.nio.charset.Charset;

/** Makes the console streams encode with the console's own code page. */
final class ConsoleEncoding {
    private ConsoleEncoding() {}

    /** The Java charset for a launcher code page name such as "cp437"; null when Java has none. */
    static String charsetFor(String codePage) {
        if (codePage == null || codePage.isEmpty()) return null;
        // Java knows the UTF-8 console code page only by its standard name.
        if (codePage.equalsIgnoreCase("cp65001")) return "UTF-8";
        // Java's "cp874" to "cp950" are IBM code pages; the Windows ones go by these names, as in the JDK's own rule.
        String windows = windowsCharset(codePage);
        if (windows != null) return Charset.isSupported(windows) ? Charset.forName(windows).name() : null;
        try {
            return Charset.isSupported(codePage) ? Charset.forName(codePage).name() : null;
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    private static String windowsCharset(String codePage) {
        String number = codePage.toLowerCase(java.util.Locale.ROOT);
        if (number.equals("cp874")) return "x-windows-874";
        if (number.equals("cp932")) return "windows-31j";
        if (number.equals("cp949")) return "x-windows-949";
        if (number.equals("cp950")) return "x-windows-950";
        return null;
    }

    /**
     * Re-creates the console streams that are not redirected with the code page's
     * charset, when the process has a console: output sent to a file or a pipe keeps
     * the default charset. {@link System#console()} is the test Java 8 offers; it is
     * null also when only standard input is redirected.
     */
    static void apply(String codePage, boolean outRedirected, boolean errRedirected) {
        apply(codePage, outRedirected, errRedirected, System.console() != null);
    }

    static void apply(String codePage, boolean outRedirected, boolean errRedirected, boolean console) {
        if (!console) return;
        String charset = charsetFor(codePage);
        if (charset == null) return;
        try {
            if (!outRedirected) System.setOut(consoleStream(FileDescriptor.out, charset));
            if (!errRedirected) System.setErr(consoleStream(FileDescriptor.err, charset));
        } catch (UnsupportedEncodingException e) {
            // charsetFor only gives supported names
        }
    }

    private static PrintStream consoleStream(FileDescriptor descriptor, String charset)
            throws UnsupportedEncodingException {
        return new PrintStream(new BufferedOutputStream(new FileOutputStream(descriptor), 128), true, charset);
    }
}
