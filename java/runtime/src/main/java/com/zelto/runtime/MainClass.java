package com.zelto.runtime;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/** Finds the application's main class and calls its main method. */
final class MainClass {
    private MainClass() {}

    /**
     * The main method of the class named with '/' or '.' separators, loaded by the system class loader. When
     * there is none, the reason is printed first as one line on standard error, then thrown.
     */
    static Method find(String name) {
        String className = name.trim().replace('/', '.');
        if (className.isEmpty()) throw reported(new IllegalStateException("No main class is configured (main.class)"));
        Class<?> mainClass;
        try {
            mainClass = Class.forName(className, false, ClassLoader.getSystemClassLoader());
        } catch (ClassNotFoundException e) {
            throw reported(new IllegalStateException("Main class " + className + " was not found in: "
                    + System.getProperty("java.class.path", ""), e));
        } catch (LinkageError e) {
            throw reported(new IllegalStateException("Main class " + className + " could not be loaded: " + e, e));
        }
        Method main;
        try {
            main = mainClass.getMethod("main", String[].class);
        } catch (NoSuchMethodException e) {
            throw reported(new IllegalStateException(noMain(className), e));
        }
        if (!Modifier.isStatic(main.getModifiers()) || main.getReturnType() != void.class)
            throw reported(new IllegalStateException(noMain(className)));
        main.setAccessible(true);
        return main;
    }

    /**
     * Calls main; what main throws is thrown as it is, after one line on standard error that names it, so that
     * the reason comes before the stack trace.
     */
    static void invoke(Method main, String[] arguments) throws Throwable {
        try {
            main.invoke(null, (Object) arguments);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            System.err.println("The application ended with an exception: " + cause);
            System.err.flush();
            throw cause;
        }
    }

    private static String noMain(String className) {
        return "Main class " + className + " has no method public static void main(String[])";
    }

    private static IllegalStateException reported(IllegalStateException reason) {
        System.err.println(reason.getMessage());
        System.err.flush();
        return reason;
    }
}
