package com.zelto.runtime;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/**
 * Finds the application's main class and calls its main method, by the rules of the runtime in use, as
 * {@code java} would: before Java 25 only {@code public static void main(String[])}; from Java 25 on also a
 * non-private {@code main} with or without a {@code String[]} parameter, static or an instance method (on an
 * instance made with the class's non-private constructor without arguments).
 */
final class MainClass {
    /** The first Java feature release whose launcher starts instance and argument-less main methods. */
    static final int FIRST_WITH_ANY_MAIN = 25;

    private final Class<?> owner;
    private final Method main;

    private MainClass(Class<?> owner, Method main) {
        this.owner = owner;
        this.main = main;
    }

    /** The entry point of the class named with '/' or '.' separators by the rules of the runtime in use. */
    static MainClass find(String name) {
        return find(name, runtimeFeature());
    }

    /**
     * The entry point of the class named with '/' or '.' separators, loaded by the system class loader, by the
     * rules of Java {@code feature}. When there is none, the reason is printed first as one line on standard
     * error, then thrown.
     */
    static MainClass find(String name, int feature) {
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
        Method main = publicStaticMain(mainClass);
        if (main == null && feature >= FIRST_WITH_ANY_MAIN) main = anyMain(mainClass);
        if (main == null) throw reported(new IllegalStateException(noMain(className, feature)));
        if (!Modifier.isStatic(main.getModifiers()) && !hasUsableConstructor(mainClass))
            throw reported(new IllegalStateException("Main class " + className + " has an instance main method but "
                    + (Modifier.isAbstract(mainClass.getModifiers()) || mainClass.isInterface() ? "is abstract"
                            : "no non-private constructor without arguments")));
        main.setAccessible(true);
        return new MainClass(mainClass, main);
    }

    /**
     * Calls main; what main (or the constructor an instance main needs) throws is thrown as it is, after one line
     * on standard error that names it, so that the reason comes before the stack trace.
     */
    void invoke(String[] arguments) throws Throwable {
        try {
            Object target = Modifier.isStatic(main.getModifiers()) ? null : newInstance();
            if (main.getParameterTypes().length == 0)
                main.invoke(target);
            else
                main.invoke(target, (Object) arguments);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            System.err.println("The application ended with an exception: " + cause);
            System.err.flush();
            throw cause;
        }
    }

    private Object newInstance() throws ReflectiveOperationException {
        Constructor<?> constructor = owner.getDeclaredConstructor();
        constructor.setAccessible(true);
        return constructor.newInstance();
    }

    /** The feature release of the running Java, from the class file version it reads (52 is Java 8, 69 Java 25). */
    static int runtimeFeature() {
        String version = System.getProperty("java.class.version", "");
        int end = 0;
        while (end < version.length() && Character.isDigit(version.charAt(end))) end++;
        try {
            return Integer.parseInt(version.substring(0, end)) - 44;
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    // The rule of every Java: public static void main(String[]), declared or inherited.
    private static Method publicStaticMain(Class<?> mainClass) {
        try {
            Method main = mainClass.getMethod("main", String[].class);
            return Modifier.isStatic(main.getModifiers()) && main.getReturnType() == void.class ? main : null;
        } catch (NoSuchMethodException | SecurityException e) {
            return null;
        }
    }

    // From Java 25: the nearest non-private main(String[]) of the class or a superclass, else the nearest
    // non-private main(); it must return void.
    private static Method anyMain(Class<?> mainClass) {
        Method main = nearestDeclared(mainClass, String[].class);
        if (main == null) main = nearestDeclared(mainClass);
        if (main == null || Modifier.isAbstract(main.getModifiers()) || main.getReturnType() != void.class)
            return null;
        return main;
    }

    // A private main is passed over, as Java 25's launcher does.
    private static Method nearestDeclared(Class<?> mainClass, Class<?>... parameters) {
        for (Class<?> type = mainClass; type != null; type = type.getSuperclass()) {
            try {
                Method main = type.getDeclaredMethod("main", parameters);
                if (!Modifier.isPrivate(main.getModifiers())) return main;
            } catch (NoSuchMethodException | SecurityException e) {
                // look further up
            }
        }
        return null;
    }

    private static boolean hasUsableConstructor(Class<?> mainClass) {
        if (Modifier.isAbstract(mainClass.getModifiers()) || mainClass.isInterface()) return false;
        try {
            return !Modifier.isPrivate(mainClass.getDeclaredConstructor().getModifiers());
        } catch (NoSuchMethodException | SecurityException e) {
            return false;
        }
    }

    private static String noMain(String className, int feature) {
        if (feature >= FIRST_WITH_ANY_MAIN)
            return "Main class " + className + " has no main method: neither static nor instance void main, with "
                    + "String[] or without arguments, that is not private";
        return "Main class " + className + " has no method public static void main(String[])";
    }

    private static IllegalStateException reported(IllegalStateException reason) {
        System.err.println(reason.getMessage());
        System.err.flush();
        return reason;
    }
}
