#include "launch/JavaCommand.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "launch/MainInvocation.h"
#include "platform/Platform.h"

namespace {

// Main's leading arguments that describe the launcher, not the application.
constexpr size_t kLeadingArguments = 5;

}  // namespace

std::string javaCommandProperty(const LaunchArgs& launchArgs) {
    std::string command = getConfigString(key::kAppId);
    if (command.empty()) command = getConfigString(key::kMainClass);
    if (command.empty()) return "";
    LaunchArgs arguments = mainArguments(launchArgs);
    // The command's own name is no argument of the application.
    size_t first = kLeadingArguments + (launchArgs.empty() ? 0 : 1);
    for (size_t i = first; i < arguments.size(); ++i) command += " " + platform::utf16ToFileText(arguments[i], nullptr);
    return "-Dsun.java.command=" + command;
}
