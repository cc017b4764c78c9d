package com.example.hello;

import org.apache.commons.cli.CommandLine;
import org.apache.commons.cli.DefaultParser;
import org.apache.commons.cli.Options;
import org.apache.commons.cli.ParseException;

/** Greets the name given with --name, parsed by the application's one dependency. */
public final class Main {
    private Main() {}

    public static void main(String[] args) throws ParseException {
        Options options = new Options().addOption("n", "name", true, "whom to greet");
        CommandLine line = new DefaultParser().parse(options, args);
        System.out.println("Hello, " + line.getOptionValue("name", "world") + "!");
    }
}
