package com.example.hello;

/** Prints one line: the benchmark measures the time until it appears. */
public final class Hello {
    private Hello() {}

    public static void main(String[] args) {
        System.out.println("hello");
    }
}
