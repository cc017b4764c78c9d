#include "input/BuilderDefaults.h"

#include "catalogue/Catalogue.h"

namespace pack {

namespace {

std::string minimumJava(const PackPlan& plan) {
    auto found = plan.narrow.find(key::kJavaVersionMin);
    return found == plan.narrow.end() || found->second.empty() ? "8" : found->second;
}

// Message 1005 ends a start whose VM could not be created or whose main failed: the reason is what the Java
// side printed, so the text says where to read it. A windowed application (type 1, the Windows default) has no
// standard error anyone sees; the log then holds the reason. The launcher adds "Log: <path>" below the text when
// the log is on, so the text must read right with and without that line.
std::string javaFailedText(const PackPlan& plan, bool windows) {
    auto type = plan.narrow.find(key::kAppType);
    bool windowed = type == plan.narrow.end() ? windows : type->second == "1";
    if (windowed)
        return "The application could not be started, or it ended with an error. The reason is written to the "
               "log; when no log is named below, set the environment variable ZELTO_LOG to yes and start it again.";
    return "The application could not be started, or it ended with an error. The reason is on standard error "
           "above; with the environment variable ZELTO_LOG set to yes it is also written to the log.";
}

// One text for each message the launcher can show; "{0}" where the detail helps the user.
void fillMessages(PackPlan& plan, bool windows) {
    const std::pair<int32_t, std::string> messages[] = {
        {message::kJavaFailed, javaFailedText(plan, windows)},
        {message::kRequiredEntryMissing, "A file the application needs is missing: {0}. Reinstall the application."},
        {message::kUnclosedQuote,
         "The command line has a quotation mark that is never closed. Check the arguments and start the "
         "application again."},
        {message::kUndefinedVariable,
         "The environment variable {0} that the application needs is not set. Set it and start the "
         "application again."},
        {message::kInternalError,
         "The application could not prepare its files (error {0}). Check that the temporary directory has "
         "free space and can be written to, then start the application again."},
        {message::kMainClassNotFound, "The application's main class was not found. Reinstall the application."},
        {message::kMainMethodNotFound, "The application's main method was not found. Reinstall the application."},
        {message::kNoTempDirectory,
         "No temporary directory can be written to. Set TEMP (or TMPDIR) to a directory you can write to."},
        {message::kNoSuitableJava, "No suitable Java runtime was found. Install Java " + minimumJava(plan) +
                                       " or later, or set JAVA_HOME. (error {0})"},
        {message::kLibraryFailedOnPath,
         "The Java runtime named by JAVA_HOME or found on the PATH could not be loaded. Install Java again, "
         "or set JAVA_HOME to a complete 64-bit Java runtime."},
        {message::kLibraryFailedElsewhere,
         "The Java runtime that was found could not be loaded. Install Java again, or set JAVA_HOME to a "
         "complete 64-bit Java runtime."},
    };
    for (const auto& [key, text] : messages) plan.narrow.emplace(key, text);
}

std::string withoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

void fillDefaults(PackPlan& plan, bool windows, const std::string& outputName) {
    // A private runtime beside the launcher, then JAVA_HOME, then the installed runtimes, then PATH.
    plan.narrow.emplace(key::kJvmSearch, windows ? "Ajre;EJAVA_HOME;Y;S" : "Ajre;EJAVA_HOME;S");
    fillMessages(plan, windows);
    auto product = plan.builder.find("version.product.name");
    plan.narrow.emplace(key::kMessageCaption, product != plan.builder.end() && !product->second.empty()
                                                  ? product->second
                                                  : withoutExtension(outputName));
    // Windowed on Windows, so failures show a message box; on Linux the messages go to standard error as they are.
    if (windows) plan.narrow.emplace(key::kAppType, "1");
    plan.narrow.emplace(key::kFlavour, "e");
    // A splash left up behind the application's window until the process ends helps nobody.
    auto splash = plan.narrow.find(key::kSplashEnabled);
    if (splash != plan.narrow.end() && splash->second == "1") plan.narrow.emplace(key::kSplashAutoOff, "1");
}

}  // namespace pack
