/*
 * Fills in the values a packed launcher gets when the plan has none: the runtime search order, the
 * text of each message the launcher can show, the window caption, the application type on Windows
 * and a fixed flavour entry. Every value goes in with emplace, so a key the plan already holds
 * keeps its value. fillDefaults therefore has to run after the user's own values are in the plan.
 */
#include "BuilderDefaults.h"

namespace pack {

namespace {

constexpr int32_t kAppTypeKey = 107, kSearchKey = 128, kMinimumVersionKey = 126, kCaptionKey = 1000,
                  kFlavourKey = 2001;

// An absent or empty minimum version gives 8. It is used only in the text of message 1016.
std::string minimumJava(const PackPlan& plan) {
    auto found = plan.narrow.find(kMinimumVersionKey);
    return found == plan.narrow.end() || found->second.empty() ? "8" : found->second;
}

// One text for each message the launcher can show; "{0}" where the detail helps the user.
void fillMessages(PackPlan& plan) {
    // The 1016 text is built at this point, so it names the minimum version the plan holds when
    // fillDefaults runs.
    const std::pair<int32_t, std::string> messages[] = {
        {1005, "The application could not be started: its Java runtime failed to load or to run it. Reinstall the "
               "application, or install Java again."},
        {1006, "A file the application needs is missing: {0}. Reinstall the application."},
        {1007, "The command line has a quotation mark that is never closed. Check the arguments and start the "
               "application again."},
        {1008, "The environment variable {0} that the application needs is not set. Set it and start the "
               "application again."},
        {1009, "The application could not prepare its files (error {0}). Check that the temporary directory has "
               "free space and can be written to, then start the application again."},
        {1010, "The application's main class was not found. Reinstall the application."},
        {1011, "The application's main method was not found. Reinstall the application."},
        {1015, "No temporary directory can be written to. Set TEMP (or TMPDIR) to a directory you can write to."},
        {1016, "No suitable Java runtime was found. Install Java " + minimumJava(plan) +
                   " or later, or set JAVA_HOME. (error {0})"},
        {1019, "The Java runtime named by JAVA_HOME or found on the PATH could not be loaded. Install Java again, "
               "or set JAVA_HOME to a complete 64-bit Java runtime."},
        {1021, "The Java runtime that was found could not be loaded. Install Java again, or set JAVA_HOME to a "
               "complete 64-bit Java runtime."},
    };
    for (const auto& [key, text] : messages) plan.narrow.emplace(key, text);
}

std::string withoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    // Only the last dot counts, and a dot at the very start does not. So "tool.exe" gives "tool",
    // "a.b.exe" gives "a.b" and ".app" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

void fillDefaults(PackPlan& plan, bool windows, const std::string& outputName) {
    // A private runtime beside the launcher, then JAVA_HOME, then the installed runtimes, then PATH.
    plan.narrow.emplace(kSearchKey, windows ? "Ajre;EJAVA_HOME;Y;S" : "Ajre;EJAVA_HOME;S");
    fillMessages(plan);
    auto product = plan.builder.find("version.product.name");
    // The product name from the builder settings is used when it is present and non-empty.
    // Otherwise the output file's name without its extension is used.
    plan.narrow.emplace(kCaptionKey, product != plan.builder.end() && !product->second.empty()
                                         ? product->second
                                         : withoutExtension(outputName));
    // Windowed on Windows, so failures show a message box; on Linux the messages go to standard error as they are.
    if (windows) plan.narrow.emplace(kAppTypeKey, "1");
    plan.narrow.emplace(kFlavourKey, "e");
}

}  // namespace pack
