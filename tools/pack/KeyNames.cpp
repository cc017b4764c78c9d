/*
 * Maps the catalogue's readable key names to their numeric keys, each with a one-line description.
 * keyNames holds the current names and formerKeyNames the earlier ones, which map onto numbers
 * that already have a current name. keyForName searches both tables, current names first. Each
 * table is a function-local static built on the first call and returned by reference, so the
 * references stay valid for the rest of the program.
 */
#include "KeyNames.h"

namespace pack {

// Entries are listed in ascending key order. keyForName does not rely on that order, because it
// scans the whole table.
const std::vector<KeyName>& keyNames() {
    // C++ builds this static exactly once, on the first call, and makes that initialisation
    // thread-safe, so concurrent first calls still share one table.
    static const std::vector<KeyName> names = {
        {"splash.title", 101, "title of the native splash window"},
        {"redirect.stdout.enabled", 102, "send standard output to the file of key 103"},
        {"redirect.stdout", 103, "file that receives standard output"},
        {"redirect.stderr.enabled", 104, "send standard error to the file of key 105"},
        {"redirect.stderr", 105, "file that receives standard error"},
        {"redirect.append", 106, "append to the redirection files instead of replacing them"},
        {"app.type", 107, "application type (1 windowed GUI, 5 keeps message boxes; any other value switches quiet "
                          "mode on)"},
        {"splash.enabled", 108, "show a splash screen"},
        {"classpath", 121, "class path entries (';'-separated, type letter A/D/E/S, mode char, value)"},
        {"main.class", 122, "main class name passed to the launcher class"},
        {"vm.options", 123, "VM options"},
        {"app.arguments", 124, "application arguments"},
        {"vm.jswitches", 125, "\"-J\" switches become VM options"},
        {"java.version.min", 126, "minimum Java version"},
        {"java.version.max", 127, "maximum Java version"},
        {"jvm.search", 128, "JVM search sequence"},
        {"java.prerelease", 130, "accept pre-release Java versions"},
        {"java.require.jdk", 131, "require a JDK"},
        {"splash.width", 141, "splash width"},
        {"splash.height", 142, "splash height"},
        {"splash.auto.off", 145, "hide the splash when the application shows a window"},
        {"working.dir", 146, "working directory"},
        {"splash.topmost", 147, "splash stays on top"},
        {"jvm.type", 152, "preferred JVM type directory"},
        {"switches.quiet", 154, "accept \"-q\"/\"-c\"/\"-console\""},
        {"switches.console", 156, "accept \"-console\""},
        {"message.caption", 1000, "caption of error messages"},
        {"message.1005", 1005, "text of configured message 1005 (\"{0}\" stands for a detail)"},
        {"message.1006", 1006, "text of configured message 1006 (\"{0}\" stands for a detail)"},
        {"message.1007", 1007, "text of configured message 1007 (\"{0}\" stands for a detail)"},
        {"message.1008", 1008, "text of configured message 1008 (\"{0}\" stands for a detail)"},
        {"message.1009", 1009, "text of configured message 1009 (\"{0}\" stands for a detail)"},
        {"message.1010", 1010, "text of configured message 1010 (\"{0}\" stands for a detail)"},
        {"message.1011", 1011, "text of configured message 1011 (\"{0}\" stands for a detail)"},
        {"message.1015", 1015, "text of configured message 1015 (\"{0}\" stands for a detail)"},
        {"message.1016", 1016, "text of configured message 1016 (\"{0}\" stands for a detail)"},
        {"message.1019", 1019, "text of configured message 1019 (\"{0}\" stands for a detail)"},
        {"message.1021", 1021, "text of configured message 1021 (\"{0}\" stands for a detail)"},
        {"flavour", 2001, "flavour ('e' standalone, 'i' suite)"},
        {"files.count", 2002, "number of included files"},
        {"files.names", 2003, "';'-separated names of included files"},
        {"install.dir", 10003, "installation directory"},
        {"native.library.path", 10004, "native library directories"},
        {"single.instance", 10005, "single-instance mode"},
        {"splash.status.x", 10109, "splash status text x position"},
        {"splash.status.y", 10110, "splash status text y position"},
        {"splash.status.text", 10111, "splash status initial text"},
        {"splash.status.font", 10112, "splash status font face"},
        {"splash.status.size", 10113, "splash status font size in points"},
        {"splash.status.color", 10114, "splash status colour \"r,g,b\""},
        {"splash.status.weight", 10115, "splash status font weight"},
        {"splash.version.x", 10116, "splash version text x position"},
        {"splash.version.y", 10117, "splash version text y position"},
        {"splash.version.text", 10118, "splash version text"},
        {"splash.version.font", 10119, "splash version font face"},
        {"splash.version.size", 10120, "splash version font size in points"},
        {"splash.version.color", 10121, "splash version colour \"r,g,b\""},
        {"splash.version.weight", 10122, "splash version font weight"},
        {"splash.library", 10123, "use the Java runtime's splash library"},
    };
    // The reference points at the static itself, so keyForName can take its address and walk it
    // without copying the table.
    return names;
}

// Earlier names that configuration files may still use.
const std::vector<KeyName>& formerKeyNames() {
    // Each former name maps to a key between 102 and 106, and every one of those keys also has a
    // current name in keyNames. Old and new spellings therefore resolve to the same number, for
    // example "main.path1" and "redirect.stdout" both to 103.
    static const std::vector<KeyName> names = {
        {"main.path1.enabled", 102, "former name of redirect.stdout.enabled"},
        {"main.path1", 103, "former name of redirect.stdout"},
        {"main.path2.enabled", 104, "former name of redirect.stderr.enabled"},
        {"main.path2", 105, "former name of redirect.stderr"},
        {"main.flag", 106, "former name of redirect.append"},
    };
    // This is also a reference to a static, and it stays valid for the program's lifetime.
    return names;
}

// The match is a linear, exact, case-sensitive comparison with std::string ==. For example,
// "main.path2" is not in the current table, so the second table yields 105. "Main.Path2" matches
// nothing and gives nullopt.
std::optional<int32_t> keyForName(const std::string& name) {
    // Both tables go through one loop by iterating an initializer list of pointers. Current names
    // come first, so if a name ever appeared in both tables, its current key would win.
    for (const std::vector<KeyName>* table : {&keyNames(), &formerKeyNames()})
        for (const KeyName& entry : *table)
            if (name == entry.name) return entry.key;
    // This is reached only when neither table holds the name. Callers must handle the empty
    // optional rather than assume every name is known.
    return std::nullopt;
}

}  // namespace pack
