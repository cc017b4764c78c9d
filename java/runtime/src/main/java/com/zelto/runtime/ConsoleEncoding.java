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
        try {
            return Charset.isSupported(codePage) ? Charset.forName(codePage).name() : null;
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    /** Re-creates the console streams that are not redirected with the code page's charset. */
    static void apply(String codePage, boolean outRedirected, boolean errRedirected) {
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
