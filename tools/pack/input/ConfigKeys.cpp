/*
 * Holds the readable and former key names, the builder keys and the parsing of KEY texts. Each
 * table is a function-local static, built once and scanned linearly with exact, case-sensitive
 * matching. keyForName looks through the current names before the former ones. parseConfigKey
 * combines these lookups with number parsing to decide whether a KEY sets a narrow or wide text
 * entry, an included file, a splash resource or a builder setting.
 */
#include "input/ConfigKeys.h"

#include <limits>

#include "catalogue/Catalogue.h"

namespace pack {

namespace {

const std::string kWidePrefix = "wide.";

}  // namespace

const std::vector<KeyName>& keyNames() {
    // Each row ties a name to a catalogue key constant and the meaning shown to users. The
    // message.NNNN rows carry constants from the message namespace rather than key. parseConfigKey
    // still returns them as Narrow targets, so configured message texts go into the same 8-bit
    // table as other entries.
    static const std::vector<KeyName> names = {
        {"splash.title", key::kSplashTitle, "title of the native splash window"},
        {"redirect.stdout.enabled", key::kMainPath1Enabled, "send standard output to the file of key 103"},
        {"redirect.stdout", key::kMainPath1, "file that receives standard output"},
        {"redirect.stderr.enabled", key::kMainPath2Enabled, "send standard error to the file of key 105"},
        {"redirect.stderr", key::kMainPath2, "file that receives standard error"},
        {"redirect.append", key::kMainFlag, "append to the redirection files instead of replacing them"},
        {"app.type", key::kAppType,
         "application type (1 windowed GUI, 5 keeps message boxes; any other value switches quiet "
         "mode on)"},
        {"splash.enabled", key::kSplashEnabled, "show a splash screen"},
        {"classpath", key::kClassPath, "class path entries (';'-separated, type letter A/D/E/S, mode char, value)"},
        {"main.class", key::kMainClass, "main class name passed to the launcher class"},
        {"vm.options", key::kVmOptions, "VM options"},
        {"app.arguments", key::kAppArguments, "application arguments"},
        {"app.id", key::kAppId,
         "the application's identity: WM_CLASS (dots as dashes), jps and jcmd (default: main.class)"},
        {"vm.jswitches", key::kVmJSwitches, "\"-J\" switches become VM options"},
        {"java.version.min", key::kJavaVersionMin, "minimum Java version"},
        {"java.version.max", key::kJavaVersionMax, "maximum Java version"},
        {"jvm.search", key::kJvmSearch, "JVM search sequence"},
        {"java.prerelease", key::kJavaPrerelease, "accept pre-release Java versions"},
        {"java.require.jdk", key::kJavaRequireJdk, "require a JDK"},
        {"splash.width", key::kSplashWidth, "splash width"},
        {"splash.height", key::kSplashHeight, "splash height"},
        {"splash.auto.off", key::kSplashAutoOff, "hide the splash when the application shows a window"},
        {"working.dir", key::kWorkingDirectory, "working directory"},
        {"splash.topmost", key::kSplashTopmost, "splash stays on top"},
        {"jvm.type", key::kJvmType, "preferred JVM type directory"},
        {"vm.heap.percent", key::kVmHeapPercent,
         "maximum heap as a share (1-100) of the memory the process may use: -Xmx before the configured options"},
        {"vm.heap.floor", key::kVmHeapFloor, "lowest maximum heap in MB that vm.heap.percent gives"},
        {"vm.heap.ceiling", key::kVmHeapCeiling, "highest maximum heap in MB that vm.heap.percent gives"},
        {"switches.quiet", key::kSwitchesQuiet, "accept \"-q\"/\"-c\"/\"-console\""},
        {"switches.console", key::kSwitchesConsole, "accept \"-console\""},
        {"message.caption", key::kMessageCaption, "caption of error messages"},
        {"message.1005", message::kJavaFailed, "text of configured message 1005 (\"{0}\" stands for a detail)"},
        {"message.1006", message::kRequiredEntryMissing,
         "text of configured message 1006 (\"{0}\" stands for a detail)"},
        {"message.1007", message::kUnclosedQuote, "text of configured message 1007 (\"{0}\" stands for a detail)"},
        {"message.1008", message::kUndefinedVariable, "text of configured message 1008 (\"{0}\" stands for a detail)"},
        {"message.1009", message::kInternalError, "text of configured message 1009 (\"{0}\" stands for a detail)"},
        {"message.1010", message::kMainClassNotFound, "text of configured message 1010 (\"{0}\" stands for a detail)"},
        {"message.1011", message::kMainMethodNotFound, "text of configured message 1011 (\"{0}\" stands for a detail)"},
        {"message.1015", message::kNoTempDirectory, "text of configured message 1015 (\"{0}\" stands for a detail)"},
        {"message.1016", message::kNoSuitableJava, "text of configured message 1016 (\"{0}\" stands for a detail)"},
        {"message.1019", message::kLibraryFailedOnPath,
         "text of configured message 1019 (\"{0}\" stands for a detail)"},
        {"message.1021", message::kLibraryFailedElsewhere,
         "text of configured message 1021 (\"{0}\" stands for a detail)"},
        {"flavour", key::kFlavour, "flavour ('e' standalone, 'i' suite)"},
        {"files.count", key::kIncludedFileCount, "number of included files"},
        {"files.names", key::kIncludedFileNames, "';'-separated names of included files"},
        {"payload.cache", key::kPayloadCache,
         "1: extract the included files once into the user's cache and use them from there (default 0: per start)"},
        {"payload.hash", key::kPayloadHash, "content hash of the included files (written by the builder)"},
        {"install.dir", key::kInstallationDirectory, "installation directory"},
        {"native.library.path", key::kNativeLibraryPath, "native library directories"},
        {"single.instance", key::kSingleInstance, "single-instance mode"},
        {"splash.status.x", key::kSplashStatusX, "splash status text x position"},
        {"splash.status.y", key::kSplashStatusY, "splash status text y position"},
        {"splash.status.text", key::kSplashStatusText, "splash status initial text"},
        {"splash.status.font", key::kSplashStatusFont, "splash status font face"},
        {"splash.status.size", key::kSplashStatusSize, "splash status font size in points"},
        {"splash.status.color", key::kSplashStatusColor, "splash status colour \"r,g,b\""},
        {"splash.status.weight", key::kSplashStatusWeight, "splash status font weight"},
        {"splash.version.x", key::kSplashVersionX, "splash version text x position"},
        {"splash.version.y", key::kSplashVersionY, "splash version text y position"},
        {"splash.version.text", key::kSplashVersionText, "splash version text"},
        {"splash.version.font", key::kSplashVersionFont, "splash version font face"},
        {"splash.version.size", key::kSplashVersionSize, "splash version font size in points"},
        {"splash.version.color", key::kSplashVersionColor, "splash version colour \"r,g,b\""},
        {"splash.version.weight", key::kSplashVersionWeight, "splash version font weight"},
        {"splash.library", key::kSplashLibrary, "use the Java runtime's splash library"},
    };
    return names;
}

// Earlier names that configuration files may still use.
const std::vector<KeyName>& formerKeyNames() {
    // Each former name points at the same key as one current redirect.* name. Either spelling
    // therefore sets the same narrow entry, and whichever setting is applied last wins.
    static const std::vector<KeyName> names = {
        {"main.path1.enabled", key::kMainPath1Enabled, "former name of redirect.stdout.enabled"},
        {"main.path1", key::kMainPath1, "former name of redirect.stdout"},
        {"main.path2.enabled", key::kMainPath2Enabled, "former name of redirect.stderr.enabled"},
        {"main.path2", key::kMainPath2, "former name of redirect.stderr"},
        {"main.flag", key::kMainFlag, "former name of redirect.append"},
    };
    return names;
}

std::optional<int32_t> keyForName(const std::string& name) {
    // Current names are searched first. A name in both tables takes the current row's key, and the
    // first match returns.
    for (const std::vector<KeyName>* table : {&keyNames(), &formerKeyNames()})
        for (const KeyName& entry : *table)
            if (name == entry.name) return entry.key;
    return std::nullopt;
}

const std::vector<BuilderKey>& builderKeys() {
    // The same builder-key list and meanings that --list-keys and isBuilderKey rely on. A name
    // added here becomes a KeyTarget::Builder key in parseConfigKey.
    static const std::vector<BuilderKey> keys = {
        {"codepage", "Windows code page of the 8-bit texts of a Windows launcher (default 1252)"},
        {"app.icon", "ICO file: the launcher's own icon (icon group 1)"},
        {"version.file", "file version, 1 to 4 dot-separated numbers 0-65535"},
        {"version.product", "product version, 1 to 4 dot-separated numbers 0-65535"},
        {"version.company", "version information: CompanyName"},
        {"version.description", "version information: FileDescription"},
        {"version.product.name", "version information: ProductName"},
        {"version.copyright", "version information: LegalCopyright"},
        {"version.internal.name", "version information: InternalName"},
        {"version.original.filename", "version information: OriginalFilename (default: the output's file name)"},
        {"manifest.file", "a manifest of your own, copied as it is instead of the written one"},
        {"manifest.execution.level", "asInvoker (default), highestAvailable or requireAdministrator"},
    };
    return keys;
}

bool isBuilderKey(const std::string& name) {
    // A text matching no row is not a builder key, and parseConfigKey goes on to try it as a
    // number, a name or wide.N.
    for (const BuilderKey& key : builderKeys())
        if (name == key.name) return true;
    return false;
}

std::optional<int32_t> parseKeyNumber(const std::string& text) {
    bool negative = !text.empty() && text[0] == '-';
    size_t first = negative ? 1 : 0;
    // A string with no digits, "" or "-", is not a number.
    if (first == text.size()) return std::nullopt;
    // Accumulate as a negative number so that INT32_MIN itself fits.
    int64_t value = 0;
    for (size_t i = first; i < text.size(); ++i) {
        // Only ASCII digits are accepted after the optional sign. "+5", " 5" and "5 " all give
        // nothing.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // The value is built as a negative number so that INT32_MIN fits. The check on the next
        // line stops it as soon as it drops below that minimum, so the int64 cannot overflow even
        // on a long digit string.
        value = value * 10 - (text[i] - '0');
        if (value < std::numeric_limits<int32_t>::min()) return std::nullopt;
    }
    if (!negative) value = -value;
    // Only a positive value can overflow here. "2147483648" builds to -2147483648 and negates to
    // 2147483648, which is above the maximum and gives nothing, while "2147483647" passes.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<ConfigKey> parseConfigKey(const std::string& text) {
    // The fixed special names come first, so "file" and the splash.* resource keys are never
    // treated as builder keys or readable names.
    if (text == "file") return ConfigKey{KeyTarget::File, 0};
    if (text == "splash.bitmap") return ConfigKey{KeyTarget::Resource, kSplashBitmap};
    if (text == "splash.icon") return ConfigKey{KeyTarget::Resource, kSplashIcon};
    if (text == "splash.image") return ConfigKey{KeyTarget::Resource, kSplashImage};
    // Builder keys are tried before readable names. A text that is in both lists is a builder
    // setting and is not stored as a key.
    if (isBuilderKey(text)) return ConfigKey{KeyTarget::Builder, 0, text};
    // Plain numbers come before readable names. The number is not checked against any table, so an
    // unlisted number is still accepted as a narrow key.
    if (std::optional<int32_t> number = parseKeyNumber(text)) return ConfigKey{KeyTarget::Narrow, *number};
    if (std::optional<int32_t> named = keyForName(text)) return ConfigKey{KeyTarget::Narrow, *named};
    // "wide." is the last form tried. "wide.12" gives Wide key 12, while "wide." on its own or
    // "wide.x" gives nothing.
    if (text.compare(0, kWidePrefix.size(), kWidePrefix) == 0) {
        if (std::optional<int32_t> number = parseKeyNumber(text.substr(kWidePrefix.size())))
            return ConfigKey{KeyTarget::Wide, *number};
    }
    return std::nullopt;
}

}  // namespace pack
