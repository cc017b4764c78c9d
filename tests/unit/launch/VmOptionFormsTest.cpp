// The one judgement of which option texts a Java VM reads, used by the builder and the launcher's log.
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "TestFiles.h"
#include "catalogue/VmOptionForms.h"
#include "launch/VmOptions.h"

namespace {

// Covers the -D, -XX:, -X and assertion forms, the agent and verbose forms, and the "--name=value"
// long options.
TEST(VmOptionForms, TheVmReadsTheseForms) {
    const char* read[] = {
        "-Dname=value",
        "-Dx",
        "-XX:+UseG1GC",
        "-XX:MaxRAMPercentage=50",
        "-Xmx512m",
        "-Xms1g",
        "-Xss2m",
        "-Xmn64m",
        "-Xint",
        "-Xcomp",
        "-Xrs",
        "-Xlog",
        "-Xlog:gc*",
        "-Xloggc:gc.log",
        "-Xshare:off",
        "-Xcheck:jni",
        "-Xverify:none",
        "-Xbootclasspath/a:x.jar",
        "-ea",
        "-ea:com.example...",
        "-da",
        "-enableassertions",
        "-disableassertions:Foo",
        "-esa",
        "-dsa",
        "-verbose",
        "-verbose:gc",
        "-agentlib:jdwp=transport=dt_socket",
        "-agentpath:/a.so",
        "-javaagent:a.jar",
        "--add-opens=java.desktop/sun.awt=ALL-UNNAMED",
        "--add-exports=a/b=c",
        "--add-reads=a=b",
        "--add-modules=ALL-SYSTEM",
        "--module-path=mods",
        "--upgrade-module-path=u",
        "--patch-module=m=p",
        "--limit-modules=java.base",
        "--enable-native-access=ALL-UNNAMED",
        "--enable-preview",
    };
    // The option text is streamed with each failure, so it shows which form was rejected.
    for (const char* option : read) EXPECT_TRUE(vm_option::isRecognised(option)) << option;
}

// These are near misses: bare prefixes with no value ("-D", "-X", "-XX:", "-agentlib:"), long
// options written with a space instead of '=', names with a trailing letter ("-eax", "-Xlogx"),
// and "--enable-preview" given a value.
TEST(VmOptionForms, TheVmIgnoresThese) {
    const char* ignored[] = {
        "-Xbogus",
        "-Xmixedup",
        "-X",
        "-D",
        "-XX:",
        "--add-opens",
        "--add-opens java.desktop/sun.awt=ALL-UNNAMED",
        "java.desktop/sun.awt=ALL-UNNAMED",
        "-server",
        "-splash:s.png",
        "-cp",
        "--class-path=a",
        "-eax",
        "-verbosegc",
        "-Xlogx",
        "--enable-preview=1",
        "-agentlib:",
        "",
    };
    for (const char* option : ignored) EXPECT_FALSE(vm_option::isRecognised(option)) << option;
}

TEST(VmOptionForms, TheWarningNamesTheOptionAndTheFormToUse) {
    // An unknown option gets the plain warning with no hint.
    EXPECT_EQ(vm_option::ignoredWarning("-Xbogus"), "'-Xbogus' is not an option a Java VM reads; the VM ignores it");
    // When the text starts with a long option that takes a value and is followed by a space, the
    // warning adds the "=VALUE" spelling.
    EXPECT_EQ(vm_option::ignoredWarning("--add-opens a/b=c"),
              "'--add-opens a/b=c' is not an option a Java VM reads; the VM ignores it (write it as "
              "--add-opens=VALUE)");
}

// A VM options file line the VM would ignore is logged and still passed on, in its place.
TEST(VmOptionForms, AFileLineTheVmIgnoresIsLoggedAndKept) {
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir.path()};
    const std::string file = dir.file("app.vmoptions");
    // The file has four lines: two that the VM would ignore, one that it reads, and a
    // "-classpath/a" directive.
    testing_support::writeBytes(file, "-Xbogus\n--add-opens a/b=c\n-Xmx64m\n-classpath/a extra\n");
    VmOptionState state;
    dispatchVmOption(state, "-include-options " + file);
    // The ignored lines keep their place among the options. The "-classpath/a" line is not among
    // state.options.
    EXPECT_EQ(state.options, (std::vector<std::string>{"-Xbogus", "--add-opens a/b=c", "-Xmx64m"}));
    EXPECT_TRUE(log.contains("warning: vmoptions file " + file + ": " + vm_option::ignoredWarning("-Xbogus")));
    EXPECT_TRUE(
        log.contains("warning: vmoptions file " + file + ": " + vm_option::ignoredWarning("--add-opens a/b=c")));
    // Neither the recognised option nor the directive's argument draws a warning.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("-Xmx64m' is not"), std::string::npos) << line;
        EXPECT_EQ(line.find("extra' is not"), std::string::npos) << line;
    }
}

}  // namespace
