package com.zelto.runtime;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/** Finds the application's main class and calls its main method. */
final class MainClass {
    private MainClass() {}

    /** The main method of the class named with '/' or '.' separators, loaded by the system class loader. */
    static Method find(String name) {
        String className = name.trim().replace('/', '.');
        if (className.isEmpty()) throw new IllegalStateException("No main class is configured (main.class)");
        Class<?> mainClass;
        try {
            mainClass = Class.forName(className, false, ClassLoader.getSystemClassLoader());
        } catch (ClassNotFoundException | LinkageError e) {
            throw new IllegalStateException("The main class " + className + " could not be loaded: " + e, e);
        }
        Method main;
        try {
            main = mainClass.getMethod("main", String[].class);
        } catch (NoSuchMethodException e) {
            throw new IllegalStateException("The main class " + className
                    + " has no method public static void main(String[])", e);
        }
        if (!Modifier.isStatic(main.getModifiers()) || main.getReturnType() != void.class)
            throw new IllegalStateException("The main class " + className
                    + " has no method public static void main(String[])");
        main.setAccessible(true);
        return main;
    }

    /** Calls main; what main throws is thrown as it is. */
    static void invoke(Method main, String[] arguments) throws Throwable {
        try {
            main.invoke(null, (Object) arguments);
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
