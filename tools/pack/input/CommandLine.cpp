/*
 * Turns the argument vector into PackOptions for one of three modes: help, listing keys,
 * inspecting a launcher or packing one. parseCommandLine moves a Cursor over the arguments and
 * hands each one to parseOne. parseOne either sets a field or appends a CommandSetting, and it
 * advances the cursor itself when an option's value is the next argument. Only after every
 * argument has been read does parseCommandLine check which options may go together. Settings-like
 * options (--set, --file, --keep-order and the resource options) become CommandSettings in the
 * order given, each with the option text as its origin.
 */
#include "input/CommandLine.h"

#include "PackError.h"

namespace pack {

namespace {

// The index of the argument being handled. optionValue moves it past a separate value, and the
// loop in parseCommandLine then steps past it, so a value is never read as an option.
struct Cursor {
    const std::vector<std::string>& arguments;
    size_t at = 0;
};

// "--name value" or "--name=value".
std::string optionValue(Cursor& cursor, const std::string& name, const std::string& argument) {
    // matches() has already shown that a longer argument is "name=...", so the value begins after
    // the '='. For example, "--out=a.exe" with name "--out" (5 chars) gives substr(6) = "a.exe",
    // and "--out=" gives an empty value.
    if (argument.size() > name.size()) return argument.substr(name.size() + 1);
    // A separate value must exist. "--out" as the last argument fails here instead of reading past
    // the end.
    if (cursor.at + 1 >= cursor.arguments.size()) throw usageError(name + " needs a value");
    return cursor.arguments[++cursor.at];
}

bool matches(const std::string& argument, const std::string& name) {
    // Comparing name.size()+1 characters against "name=" keeps a longer option from matching a
    // shorter one. "--outx" does not match "--out", but "--out=x" does.
    return argument == name || argument.compare(0, name.size() + 1, name + "=") == 0;
}

void setOnce(std::string& field, const std::string& value, const std::string& name) {
    // Empty values are refused below, so a non-empty field can only mean an earlier occurrence set
    // it. This is what makes the repeat check work.
    if (!field.empty()) throw usageError(name + " given more than once");
    if (value.empty()) throw usageError(name + " needs a non-empty value");
    field = value;
}

std::string trimmed(const std::string& text) {
    // Only spaces and tabs count as blanks. A text made only of blanks gives "" because
    // find_first_not_of returns npos.
    size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

CommandSetting parseSet(const std::string& text) {
    size_t equals = text.find('=');
    // The text splits at the first '=' only, so "a=b=c" gives key "a" and value "b=c". An empty
    // key is passed on unchecked here.
    if (equals == std::string::npos) throw usageError("--set needs KEY=VALUE, got '" + text + "'");
    // Blanks around the key and the value go, as they do in the configuration file.
    return {trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)), "--set " + text};
}

// The configuration key behind an option that sets one, or null.
const char* resourceKey(const std::string& argument) {
    // Each option matches only exactly or as "option=", so "--icon" cannot catch "--splash-icon"
    // and the order of the rows does not matter.
    static const char* const options[][2] = {{"--splash-bitmap", "splash.bitmap"},
                                             {"--splash-icon", "splash.icon"},
                                             {"--splash-image", "splash.image"},
                                             {"--icon", "app.icon"},
                                             {"--codepage", "codepage"}};
    for (const auto& option : options)
        if (matches(argument, option[0])) return option[1];
    return nullptr;
}

void parseOne(Cursor& cursor, PackOptions& options) {
    // The reference stays valid across optionValue because the argument vector itself is never
    // changed.
    const std::string& argument = cursor.arguments[cursor.at];
    // --help only sets a flag and parsing goes on, so an unknown argument after it still throws.
    if (argument == "--help" || argument == "-h")
        options.help = true;
    else if (matches(argument, "--template"))
        setOnce(options.templatePath, optionValue(cursor, "--template", argument), "--template");
    else if (matches(argument, "--config"))
        setOnce(options.configPath, optionValue(cursor, "--config", argument), "--config");
    else if (matches(argument, "--inspect"))
        setOnce(options.inspectPath, optionValue(cursor, "--inspect", argument), "--inspect");
    else if (argument == "--list-keys")
        options.listKeys = true;
    else if (argument == "--json")
        options.json = true;
    else if (argument == "--payload")
        options.payload = true;
    else if (matches(argument, "--out"))
        setOnce(options.outPath, optionValue(cursor, "--out", argument), "--out");
    else if (matches(argument, "--set"))
        options.settings.push_back(parseSet(optionValue(cursor, "--set", argument)));
    else if (const char* key = resourceKey(argument)) {
        // This cuts off any "=value" to get the option's own name, both for optionValue and for
        // the origin. For example, "--icon=a.ico" gives option "--icon", path "a.ico" and origin
        // "--icon a.ico". Unlike setOnce, this path accepts repeats and empty values.
        std::string option = argument.substr(0, argument.find('='));
        std::string path = optionValue(cursor, option, argument);
        options.settings.push_back({key, path, option + " " + path});
    } else if (matches(argument, "--file")) {
        std::string path = optionValue(cursor, "--file", argument);
        // --file may be repeated. Each one appends a setting with key "file", and their order is
        // kept.
        options.settings.push_back({"file", path, "--file " + path});
    } else if (argument == "--keep-order") {
        // Shorthand for the setting files.ordered = 1. It is recorded like any --set, so it takes
        // part in the same ordering as other settings.
        options.settings.push_back({"files.ordered", "1", "--keep-order"});
    } else if (argument == "--no-runtime") {
        options.noRuntime = true;
    } else if (matches(argument, "--runtime-jar")) {
        setOnce(options.runtimeJar, optionValue(cursor, "--runtime-jar", argument), "--runtime-jar");
    } else
        throw usageError("unknown argument '" + argument + "'");
}

}  // namespace

PackOptions parseCommandLine(const std::vector<std::string>& arguments) {
    PackOptions options;
    // The cursor starts at 0. After each parseOne the cursor is incremented once more, stepping
    // past the option or past the value it consumed.
    for (Cursor cursor{arguments}; cursor.at < arguments.size(); ++cursor.at) parseOne(cursor, options);
    // Help skips every combination check. Unknown arguments and malformed values have already
    // thrown during parsing.
    if (options.help) return options;
    if (options.listKeys) {
        // Only --json may go with --list-keys. --codepage and --keep-order count too, because they
        // are stored in settings. --inspect is also refused here, since this check comes before
        // the inspect branch.
        if (!options.inspectPath.empty() || !options.templatePath.empty() || !options.outPath.empty() ||
            !options.configPath.empty() || !options.settings.empty() || options.payload || options.noRuntime ||
            !options.runtimeJar.empty())
            throw usageError("--list-keys takes no other option than --json");
        return options;
    }
    if (!options.inspectPath.empty()) {
        // Inspect mode lets settings through, which is how "--inspect L --codepage N" passes. It
        // also allows --json and --payload.
        if (!options.templatePath.empty() || !options.outPath.empty() || !options.configPath.empty())
            throw usageError("--inspect takes no --template, --config or --out");
        return options;
    }
    // From here on the mode is packing, where the inspect-only flags are errors and --template and
    // --out are required.
    if (options.json) throw usageError("--json goes with --inspect or --list-keys");
    if (options.payload) throw usageError("--payload goes with --inspect");
    if (options.templatePath.empty()) throw usageError("missing --template (see --help)");
    if (options.outPath.empty()) throw usageError("missing --out (see --help)");
    // Both runtime options can be given without any error from setOnce, so their conflict is only
    // caught here.
    if (options.noRuntime && !options.runtimeJar.empty())
        throw usageError("--no-runtime and --runtime-jar exclude each other");
    return options;
}

// This text describes the options parseOne accepts and the combinations parseCommandLine allows.
// It has to change whenever they change.
const char* usageText() {
    return "usage: zelto-pack --template TEMPLATE --out OUTPUT [--config CONFIG]\n"
           "                  [--set KEY=VALUE]... [--file PATH]... [--keep-order] [--icon ICO] [--codepage N]\n"
           "                  [--splash-bitmap BMP] [--splash-icon ICO] [--splash-image FILE]\n"
           "                  [--no-runtime | --runtime-jar JAR]\n"
           "       zelto-pack --inspect LAUNCHER [--json] [--payload] [--codepage N]\n"
           "       zelto-pack --list-keys [--json]\n"
           "\n"
           "Writes OUTPUT: a copy of the TEMPLATE launcher with its resources added and a launcher data block\n"
           "appended.\n"
           "  --template TEMPLATE   the unpacked template launcher (Windows .exe or Linux executable)\n"
           "  --out OUTPUT          the product launcher to write; it must not be the template or an input\n"
           "  --config CONFIG       configuration file: KEY = VALUE lines, UTF-8\n"
           "  --set KEY=VALUE       one setting; overrides the configuration file\n"
           "  --file PATH           include a file; it is extracted at start-up\n"
           "  --keep-order          put the included archives on the class path in the order given\n"
           "                        (files.ordered = 1; without it they are sorted by name)\n"
           "  --icon ICO            the Windows launcher's own icon (icon group 1)\n"
           "  --codepage N          Windows code page of the 8-bit texts (default 1252)\n"
           "  --splash-bitmap BMP   the native splash window's picture\n"
           "  --splash-icon ICO     the native splash window's icon\n"
           "  --splash-image FILE   the image for the Java runtime's splash library\n"
           "  --no-runtime          leave the Java runtime library out (then main.class is optional)\n"
           "  --runtime-jar JAR     include this Java runtime library instead of the one beside zelto-pack\n"
           "  --inspect LAUNCHER    print what a packed launcher holds\n"
           "  --list-keys           list every KEY with its number, value form, platform and meaning\n"
           "  --json                with --inspect or --list-keys: print one JSON document\n"
           "  --payload             with --inspect: read the included files too and print their SHA-256\n"
           "                        (without it only the tables are read, however large the payload)\n"
           "  --help, -h            this text\n"
           "KEY is a key number, a readable or former name, a builder key, wide.N or file (see --list-keys).\n"
           "Filled in when not given (a value you give wins, an empty one too): jvm.search, the messages,\n"
           "the caption, app.type = 1 (Windows), flavour = e, splash.auto.off = 1 (with splash.enabled = 1).\n"
           "Exit codes: 0 done, 1 the inputs could not be packed or inspected, 2 malformed command line.\n"
           "Details: docs/builder.md; the keys are listed by --list-keys and in the README.\n";
}

}  // namespace pack
