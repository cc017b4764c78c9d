/*
 * Unpacks a private Java runtime's pack200 jars by running the runtime's own unpack200 on each
 * "<jar>.pack", one child process at a time. unpackJre does nothing when "lib/rt.jar.pack" is
 * absent or "lib/jsse.jar" exists. Since jsse.jar is unpacked last, its presence means an earlier
 * run got through every jar. A jar without its ".pack" is skipped, and a tool that cannot be
 * started ends the process with an internal-error message.
 */
#include "payload/PrivateJre.h"

#include <cstdio>

#include "catalogue/Catalogue.h"
#include "paths/PathIn.h"
#include "paths/Paths.h"
#include "paths/ProgramPath.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformProcess.h"
#include "report/Log.h"
#include "report/Messages.h"

namespace {

// In this order: "lib/jsse.jar" last, so its presence marks a finished run.
const char* const kPackedJars[] = {"lib/rt.jar",     "lib/charsets.jar",       "lib/plugin.jar",
                                   "lib/deploy.jar", "lib/ext/localedata.jar", "lib/jsse.jar"};

platform::ChildCommand unpackCommand(const std::string& javaHome, const std::string& packPath,
                                     const std::string& jarPath) {
    std::string tool = pathIn(javaHome, std::string("bin/unpack200") + platform::kExecutableSuffix);
    platform::ChildCommand command;
    // Fills in both forms of the command: one quoted command line and the separate argument list.
    command.commandLine = programForCommandLine(tool) + " -r \"" + packPath + "\" \"" + jarPath + "\"";
    command.arguments = {tool, "-r", packPath, jarPath};
    return command;
}

void unpackJar(const std::string& javaHome, const char* jar) {
    std::string jarPath = pathIn(javaHome, jar);
    std::string packPath = jarPath + ".pack";
    logDebug("Unpacking %s to %s", packPath.c_str(), jarPath.c_str());
    if (!pathExists(packPath)) {
        logDebug("pack path doesn't exists");
        return;
    }
    platform::ChildProcess child;
    uint32_t error = 0;
    if (!platform::startChild(unpackCommand(javaHome, packPath, jarPath), child, error)) {
        logDebug("could not create unpack process");
        failWithMessage(message::kInternalError, message::detail::kUnpackProcess);
    }
    logDebug("waiting for unpack200 to finish");
    // Waits without a limit, so the jars are unpacked strictly one after another, in kPackedJars
    // order.
    platform::waitForChild(child, platform::kWaitForever);
    platform::closeChild(child);
    logDebug("unpack done");
}

}  // namespace

void unpackJre(const std::string& javaHome) {
    if (!pathExists(pathIn(javaHome, "lib/rt.jar.pack")) || pathExists(pathIn(javaHome, "lib/jsse.jar"))) return;
    logDebug("Unpacking JRE");
    std::fputs("Preparing JRE ...\n", stdout);
    std::fflush(stdout);
    for (const char* jar : kPackedJars) unpackJar(javaHome, jar);
    logDebug("Unpacking JRE done");
}
