// Every named configuration key, one row each: its number, readable and former
// names, the form of its value, the platform it serves, whether it names a file the
// builder reads, and what it means. The builder's look-ups, value checks and key
// list (which the Maven plugin reads) all come from here, so a key is described
// once. Header only, beside the numbers it names.
#pragma once

#include <cstdint>

#include "catalogue/Catalogue.h"

namespace key_table {

// What a key's value must look like; an empty value is always accepted.
enum class Form : uint8_t {
    // Its kForms row is index 0. It is used by names, paths, message texts and the included-file
    // row.
    Text,  // anything
    // Index 1. Splash sizes, text positions, font sizes and font weights use it.
    Number,
    // Index 2. Every on/off key uses it, such as splash.enabled, payload.cache and
    // single.instance.
    Switch,
    // Index 3. Only splash.status.color and splash.version.color use it; each part of "r,g,b" must
    // be 0-255.
    Colour,
    // Index 4. Used by java.version.min and java.version.max, for example 1.8, 1.8.0_202 or 17.
    Version,
    // Index 5. Only jvm.search uses it: entries separated by ';', each with a leading type letter.
    Search,
    // Index 6. Only classpath uses it: entries separated by ';', each a type letter, a mode
    // character and a value.
    ClassPath,
    // Index 7. Only app.type uses it. Its range of 0 to 5 includes the values 1 and 5, which the
    // launcher tells apart from the rest.
    AppType,
    // Index 8. Only flavour (key 2001) uses it: 'e' for standalone or 'i' for suite.
    Flavour,
    // Index 9. Only files.count (key 2002) uses it, as the number of included files.
    Count,
    // Index 10. Only the Windows builder row codepage uses it, with a default of 1252.
    CodePage,
    FileVersion,
    // Index 12. Only manifest.execution.level uses it.
    ExecutionLevel,
    // Index 13. Only vm.heap.percent uses it, with a range of 1 to 100.
    Percent,
    // Index 14, the last member. Used by vm.heap.floor and vm.heap.ceiling, from 16 to 999999999
    // MB written in digits only.
    Megabytes,
};

// A form's short name (in the key list) and what an error says was expected; indexed by Form.
struct FormText {
    // The form's word in the key list, for example "percent".
    const char* name;
    // A phrase that can stand alone after "expected", for example "a percentage 1 to 100".
    const char* expected;
};

// There is one row per Form member, in the enum's order, because formText indexes this array by
// the member's value. A new Form member needs its row at the same place, and the array now holds
// 15 rows for the 15 members.
inline constexpr FormText kForms[] = {
    {"text", "any text"},
    {"number", "a decimal integer"},
    {"switch", "0 or 1"},
    {"colour", "a colour r,g,b with each part 0-255"},
    {"version", "a Java version such as 1.8, 1.8.0_202 or 17"},
    {"search", "';'-separated entries: A, B or R and a directory, E and a variable name, S or Y"},
    {"classpath", "';'-separated entries: a type letter A, D, E or S, a mode character and a value"},
    {"apptype", "an application type 0 to 5 (1 windowed, 5 console with message boxes)"},
    {"flavour", "e (standalone) or i (suite)"},
    {"count", "a number of files"},
    {"codepage", "a Windows code page number such as 1252"},
    {"fileversion", "1 to 4 dot-separated numbers 0-65535"},
    {"executionlevel", "asInvoker, highestAvailable or requireAdministrator"},
    {"percent", "a percentage 1 to 100"},
    {"megabytes", "a size in MB from 16 to 999999999 (digits only)"},
};

// Uses the enum's underlying value as the index: Form::Percent is 13, so the result is kForms[13],
// {"percent", "a percentage 1 to 100"}.
constexpr const FormText& formText(Form form) { return kForms[static_cast<int>(form)]; }

// Where a key's value goes.
enum class Kind : uint8_t {
    // Stored rows are the only ones with a nonzero number, and each number comes from key:: or
    // message:: in Catalogue.h.
    Stored,        // an entry of the launcher's 8-bit text table, under the key's number
    // All twelve Builder rows are Windows-only: the code page, the icon, the version information
    // and the manifest.
    Builder,       // a setting of the builder itself (resources, code page); not stored as a key
    // Three rows: splash.bitmap (bitmap 10000), splash.icon (the ID_SPLASH_ICON group) and
    // splash.image (RCDATA 10000). Each one names a file the builder reads.
    Resource,      // a splash resource file
    // A single row, "file", whose meaning says the file is extracted at start-up.
    IncludedFile,  // a file included in the payload ("file")
};

// One name per Kind member, in the enum's order, so Kind::Resource, value 2, pairs with
// "resource", and Stored appears as "key".
inline constexpr const char* kKindNames[] = {"key", "builder", "resource", "file"};

// The launchers a key has an effect in.
enum class Platform : uint8_t { Any, Windows };

// One name per Platform member, in its order: Any is "any" and Windows is "windows".
inline constexpr const char* kPlatformNames[] = {"any", "windows"};

// Each row in kRows is initialised by position, so these fields must keep their order. A
// reordering would put, for example, a name where a former name belongs.
struct Row {
    // Rows are grouped by kind in kRows: Stored first, then Builder, Resource and IncludedFile.
    Kind kind;
    // For a configured message the id is also its key, so message.1009 is stored under 1009.
    int32_t number;      // the key's number; 0 for kinds other than Stored
    // Dotted lower-case words. Configured messages use "message." followed by their number, for
    // example "message.1009".
    const char* name;    // its readable name
    // Set only on the five redirection rows (keys 102 to 106); for example, redirect.stdout still
    // accepts "main.path1".
    const char* former;  // the name it had before, still accepted; nullptr for none
    // Selects the kForms row used for this key in the key list and in value errors.
    Form form;
    // Windows on the Builder rows, Any on every other row.
    Platform platform;
    // True on six rows: app.icon, manifest.file, the three splash resources and file.
    bool readsFile;  // the builder reads the file it names: a relative path is relative to the configuration file
    // One line for the key list. It may refer to other keys by number, as redirect.stdout.enabled
    // refers to key 103.
    const char* meaning;
};

using F = Form;
using K = Kind;
using P = Platform;

// In the order the README lists them.
inline constexpr Row kRows[] = {
    {K::Stored, key::kSplashTitle, "splash.title", nullptr, F::Text, P::Any, false,
     "title of the native splash window"},
    {K::Stored, key::kMainPath1Enabled, "redirect.stdout.enabled", "main.path1.enabled", F::Switch, P::Any, false,
     "send standard output to the file of key 103"},
    {K::Stored, key::kMainPath1, "redirect.stdout", "main.path1", F::Text, P::Any, false,
     "file that receives standard output"},
    {K::Stored, key::kMainPath2Enabled, "redirect.stderr.enabled", "main.path2.enabled", F::Switch, P::Any, false,
     "send standard error to the file of key 105"},
    {K::Stored, key::kMainPath2, "redirect.stderr", "main.path2", F::Text, P::Any, false,
     "file that receives standard error"},
    {K::Stored, key::kMainFlag, "redirect.append", "main.flag", F::Switch, P::Any, false,
     "append to the redirection files instead of replacing them"},
    {K::Stored, key::kAppType, "app.type", nullptr, F::AppType, P::Any, false,
     "application type (1 windowed GUI, 5 keeps message boxes; any other value switches quiet mode on)"},
    {K::Stored, key::kSplashEnabled, "splash.enabled", nullptr, F::Switch, P::Any, false, "show a splash screen"},
    {K::Stored, key::kClassPath, "classpath", nullptr, F::ClassPath, P::Any, false,
     "class path entries (';'-separated, type letter A/D/E/S, mode char, value)"},
    {K::Stored, key::kMainClass, "main.class", nullptr, F::Text, P::Any, false,
     "main class name passed to the launcher class"},
    {K::Stored, key::kVmOptions, "vm.options", nullptr, F::Text, P::Any, false, "VM options"},
    {K::Stored, key::kAppArguments, "app.arguments", nullptr, F::Text, P::Any, false, "application arguments"},
    {K::Stored, key::kAppId, "app.id", nullptr, F::Text, P::Any, false,
     "the application's identity: WM_CLASS (dots as dashes), jps and jcmd (default: main.class)"},
    {K::Stored, key::kVmJSwitches, "vm.jswitches", nullptr, F::Switch, P::Any, false,
     "\"-J\" switches become VM options"},
    {K::Stored, key::kJavaVersionMin, "java.version.min", nullptr, F::Version, P::Any, false, "minimum Java version"},
    {K::Stored, key::kJavaVersionMax, "java.version.max", nullptr, F::Version, P::Any, false, "maximum Java version"},
    {K::Stored, key::kJvmSearch, "jvm.search", nullptr, F::Search, P::Any, false, "JVM search sequence"},
    {K::Stored, key::kJavaPrerelease, "java.prerelease", nullptr, F::Switch, P::Any, false,
     "accept pre-release Java versions"},
    {K::Stored, key::kJavaRequireJdk, "java.require.jdk", nullptr, F::Switch, P::Any, false, "require a JDK"},
    {K::Stored, key::kSplashWidth, "splash.width", nullptr, F::Number, P::Any, false, "splash width"},
    {K::Stored, key::kSplashHeight, "splash.height", nullptr, F::Number, P::Any, false, "splash height"},
    {K::Stored, key::kSplashAutoOff, "splash.auto.off", nullptr, F::Switch, P::Any, false,
     "hide the splash when the application shows a window"},
    {K::Stored, key::kWorkingDirectory, "working.dir", nullptr, F::Text, P::Any, false, "working directory"},
    {K::Stored, key::kSplashTopmost, "splash.topmost", nullptr, F::Switch, P::Any, false, "splash stays on top"},
    {K::Stored, key::kJvmType, "jvm.type", nullptr, F::Text, P::Any, false, "preferred JVM type directory"},
    {K::Stored, key::kVmHeapPercent, "vm.heap.percent", nullptr, F::Percent, P::Any, false,
     "maximum heap as a share (1-100) of the memory the process may use: -Xmx before the configured options"},
    {K::Stored, key::kVmHeapFloor, "vm.heap.floor", nullptr, F::Megabytes, P::Any, false,
     "lowest maximum heap in MB that vm.heap.percent gives"},
    {K::Stored, key::kVmHeapCeiling, "vm.heap.ceiling", nullptr, F::Megabytes, P::Any, false,
     "highest maximum heap in MB that vm.heap.percent gives"},
    {K::Stored, key::kSwitchesQuiet, "switches.quiet", nullptr, F::Switch, P::Any, false,
     "accept \"-q\"/\"-c\"/\"-console\""},
    {K::Stored, key::kSwitchesConsole, "switches.console", nullptr, F::Switch, P::Any, false, "accept \"-console\""},
    {K::Stored, key::kMessageCaption, "message.caption", nullptr, F::Text, P::Any, false, "caption of error messages"},
    {K::Stored, message::kJavaFailed, "message.1005", nullptr, F::Text, P::Any, false,
     "text of configured message 1005 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kRequiredEntryMissing, "message.1006", nullptr, F::Text, P::Any, false,
     "text of configured message 1006 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kUnclosedQuote, "message.1007", nullptr, F::Text, P::Any, false,
     "text of configured message 1007 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kUndefinedVariable, "message.1008", nullptr, F::Text, P::Any, false,
     "text of configured message 1008 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kInternalError, "message.1009", nullptr, F::Text, P::Any, false,
     "text of configured message 1009 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kMainClassNotFound, "message.1010", nullptr, F::Text, P::Any, false,
     "text of configured message 1010 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kMainMethodNotFound, "message.1011", nullptr, F::Text, P::Any, false,
     "text of configured message 1011 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kNoTempDirectory, "message.1015", nullptr, F::Text, P::Any, false,
     "text of configured message 1015 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kNoSuitableJava, "message.1016", nullptr, F::Text, P::Any, false,
     "text of configured message 1016 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kLibraryFailedOnPath, "message.1019", nullptr, F::Text, P::Any, false,
     "text of configured message 1019 (\"{0}\" stands for a detail)"},
    {K::Stored, message::kLibraryFailedElsewhere, "message.1021", nullptr, F::Text, P::Any, false,
     "text of configured message 1021 (\"{0}\" stands for a detail)"},
    {K::Stored, key::kFlavour, "flavour", nullptr, F::Flavour, P::Any, false, "flavour ('e' standalone, 'i' suite)"},
    {K::Stored, key::kIncludedFileCount, "files.count", nullptr, F::Count, P::Any, false, "number of included files"},
    {K::Stored, key::kIncludedFileNames, "files.names", nullptr, F::Text, P::Any, false,
     "';'-separated names of included files"},
    {K::Stored, key::kFilesOrdered, "files.ordered", nullptr, F::Switch, P::Any, false,
     "1: the included archives go on the class path in the order the files were given (default 0: sorted by name)"},
    {K::Stored, key::kPayloadCache, "payload.cache", nullptr, F::Switch, P::Any, false,
     "1: extract the included files once into the user's cache and use them from there (default 0: per start)"},
    {K::Stored, key::kPayloadHash, "payload.hash", nullptr, F::Text, P::Any, false,
     "content hash of the included files (written by the builder)"},
    {K::Stored, key::kStartupCache, "startup.cache", nullptr, F::Switch, P::Any, false,
     "1: keep a start-up archive per user and runtime and start from it (needs a stable class path)"},
    {K::Stored, key::kInstallationDirectory, "install.dir", nullptr, F::Text, P::Any, false, "installation directory"},
    {K::Stored, key::kNativeLibraryPath, "native.library.path", nullptr, F::Text, P::Any, false,
     "native library directories"},
    {K::Stored, key::kSingleInstance, "single.instance", nullptr, F::Switch, P::Any, false, "single-instance mode"},
    {K::Stored, key::kSplashStatusX, "splash.status.x", nullptr, F::Number, P::Any, false,
     "splash status text x position"},
    {K::Stored, key::kSplashStatusY, "splash.status.y", nullptr, F::Number, P::Any, false,
     "splash status text y position"},
    {K::Stored, key::kSplashStatusText, "splash.status.text", nullptr, F::Text, P::Any, false,
     "splash status initial text"},
    {K::Stored, key::kSplashStatusFont, "splash.status.font", nullptr, F::Text, P::Any, false,
     "splash status font face"},
    {K::Stored, key::kSplashStatusSize, "splash.status.size", nullptr, F::Number, P::Any, false,
     "splash status font size in points"},
    {K::Stored, key::kSplashStatusColor, "splash.status.color", nullptr, F::Colour, P::Any, false,
     "splash status colour \"r,g,b\""},
    {K::Stored, key::kSplashStatusWeight, "splash.status.weight", nullptr, F::Number, P::Any, false,
     "splash status font weight"},
    {K::Stored, key::kSplashVersionX, "splash.version.x", nullptr, F::Number, P::Any, false,
     "splash version text x position"},
    {K::Stored, key::kSplashVersionY, "splash.version.y", nullptr, F::Number, P::Any, false,
     "splash version text y position"},
    {K::Stored, key::kSplashVersionText, "splash.version.text", nullptr, F::Text, P::Any, false, "splash version text"},
    {K::Stored, key::kSplashVersionFont, "splash.version.font", nullptr, F::Text, P::Any, false,
     "splash version font face"},
    {K::Stored, key::kSplashVersionSize, "splash.version.size", nullptr, F::Number, P::Any, false,
     "splash version font size in points"},
    {K::Stored, key::kSplashVersionColor, "splash.version.color", nullptr, F::Colour, P::Any, false,
     "splash version colour \"r,g,b\""},
    {K::Stored, key::kSplashVersionWeight, "splash.version.weight", nullptr, F::Number, P::Any, false,
     "splash version font weight"},
    {K::Stored, key::kSplashLibrary, "splash.library", nullptr, F::Switch, P::Any, false,
     "use the Java runtime's splash library"},

    {K::Builder, 0, "codepage", nullptr, F::CodePage, P::Windows, false,
     "Windows code page of the 8-bit texts of a Windows launcher (default 1252)"},
    {K::Builder, 0, "app.icon", nullptr, F::Text, P::Windows, true, "ICO file: the launcher's own icon (icon group 1)"},
    {K::Builder, 0, "version.file", nullptr, F::FileVersion, P::Windows, false,
     "file version, 1 to 4 dot-separated numbers 0-65535"},
    {K::Builder, 0, "version.product", nullptr, F::FileVersion, P::Windows, false,
     "product version, 1 to 4 dot-separated numbers 0-65535"},
    {K::Builder, 0, "version.company", nullptr, F::Text, P::Windows, false, "version information: CompanyName"},
    {K::Builder, 0, "version.description", nullptr, F::Text, P::Windows, false, "version information: FileDescription"},
    {K::Builder, 0, "version.product.name", nullptr, F::Text, P::Windows, false, "version information: ProductName"},
    {K::Builder, 0, "version.copyright", nullptr, F::Text, P::Windows, false, "version information: LegalCopyright"},
    {K::Builder, 0, "version.internal.name", nullptr, F::Text, P::Windows, false, "version information: InternalName"},
    {K::Builder, 0, "version.original.filename", nullptr, F::Text, P::Windows, false,
     "version information: OriginalFilename (default: the output's file name)"},
    {K::Builder, 0, "manifest.file", nullptr, F::Text, P::Windows, true,
     "a manifest of your own, copied as it is instead of the written one"},
    {K::Builder, 0, "manifest.execution.level", nullptr, F::ExecutionLevel, P::Windows, false,
     "asInvoker (default), highestAvailable or requireAdministrator"},

    {K::Resource, 0, "splash.bitmap", nullptr, F::Text, P::Any, true,
     "bitmap 10000, the native window's picture (a BMP file)"},
    {K::Resource, 0, "splash.icon", nullptr, F::Text, P::Any, true,
     "icon group \"ID_SPLASH_ICON\" with its images (an ICO file)"},
    {K::Resource, 0, "splash.image", nullptr, F::Text, P::Any, true,
     "RCDATA 10000, handed to the splash library (PNG, GIF or JPEG)"},
    {K::IncludedFile, 0, "file", nullptr, F::Text, P::Any, true, "a file to include; it is extracted at start-up"},
};

}  // namespace key_table
