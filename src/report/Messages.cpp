#include "report/Messages.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "platform/Platform.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformUi.h"
#include "report/Log.h"

namespace {

bool gInteractive = true;                            // main thread only
std::atomic<void*> gOwner{nullptr};                  // written by the splash thread
std::vector<BeforeMessageHook> gBeforeMessageHooks;  // main thread only, filled during start-up
std::vector<BeforeMessageHook> gBeforeExitHooks;     // main thread only, filled during start-up

[[noreturn]] void endProcess(int code) {
    for (BeforeMessageHook hook : gBeforeExitHooks) hook();
    platform::exitProcess(code);
}

}  // namespace

void setQuietMode() { gInteractive = false; }

bool isQuietMode() { return !gInteractive; }

void resetMessagesForTest() {
    gInteractive = true;
    gOwner.store(nullptr);
}

void addBeforeMessageHook(BeforeMessageHook hook) { gBeforeMessageHooks.push_back(hook); }

void addBeforeExitHook(BeforeMessageHook hook) { gBeforeExitHooks.push_back(hook); }

void setMessageOwner(void* window) { gOwner.store(window, std::memory_order_release); }

std::string withLogNote(const std::string& text) {
    std::string path = logPath();
    if (path.empty()) return text;
    return text + "\n\nLog: " + platform::longPathName(path);
}

std::string formatConfigText(const std::string& text, const char* detail) {
    size_t at = detail ? text.find("{0}") : std::string::npos;
    if (at == std::string::npos) return text;
    return text.substr(0, at) + detail + text.substr(at + 3);
}

void showMessage(const std::string& text) {
    // The log note reflects the log as the failure found it; a hook below (the splash hide) may be the first log call.
    std::string message = withLogNote(text);
    for (BeforeMessageHook hook : gBeforeMessageHooks) hook();
    if (gInteractive) {
        platform::showErrorBox(gOwner.load(std::memory_order_acquire), message, getConfigString(key::kMessageCaption));
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
    }
}

void showConfigMessage(int32_t id, const char* detail) { showMessage(formatConfigText(getConfigString(id), detail)); }

void failWithText(const std::string& text) {
    showMessage(text);
    endProcess(1);
}

void failWithMessage(int32_t id, const char* detail) {
    showConfigMessage(id, detail);
    endProcess(1);
}

void exitWithCode(int code) { endProcess(code); }
