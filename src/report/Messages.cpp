/*
 * Reports failures and ends the launcher. showMessage adds the log note, runs every before-message
 * hook in registration order, and then shows a box or writes to stderr in quiet mode. The fail
 * functions show their message and then end through endProcess, which runs the before-exit hooks
 * newest first and exits.
 */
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
#include "state/RunState.h"

namespace {

[[noreturn]] void endProcess(int code) {
    runBeforeExitHooks();
    platform::exitProcess(code);
}

}  // namespace

void runBeforeExitHooks() {
    const std::vector<BeforeMessageHook>& hooks = runState().beforeExitHooks;
    // Iterated with reverse iterators, so the hook added last runs first.
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) (*hook)();
}

void setQuietMode() { runState().interactive = false; }

bool isQuietMode() { return !runState().interactive; }

void addBeforeMessageHook(BeforeMessageHook hook) { runState().beforeMessageHooks.push_back(hook); }

void addBeforeExitHook(BeforeMessageHook hook) { runState().beforeExitHooks.push_back(hook); }

void setMessageOwner(void* window) { runState().messageOwner.store(window, std::memory_order_release); }

std::string withLogNote(const std::string& text) {
    std::string path = logPath();
    if (path.empty()) return text;
    return text + "\n\nLog: " + platform::longPathName(path);
}

std::string formatConfigText(const std::string& text, const char* detail) {
    // For example, "Cannot open {0}." with detail "x" becomes "Cannot open x."; with a null
    // detail, or no "{0}", the text comes back unchanged.
    size_t at = detail ? text.find("{0}") : std::string::npos;
    if (at == std::string::npos) return text;
    return text.substr(0, at) + detail + text.substr(at + 3);
}

void showMessage(const std::string& text) {
    // The log note reflects the log as the failure found it; a hook below (the splash hide) may be the first log call.
    std::string message = withLogNote(text);
    RunState& state = runState();
    // Run again on every message, so each hook must cope with being called more than once.
    for (BeforeMessageHook hook : state.beforeMessageHooks) hook();
    if (state.interactive) {
        // This acquire load pairs with the release store in setMessageOwner, which may run on
        // another thread.
        platform::showErrorBox(state.messageOwner.load(std::memory_order_acquire), message,
                               getConfigString(key::kMessageCaption));
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
    }
}

void showConfigMessage(int32_t id, const char* detail) { showMessage(formatConfigText(getConfigString(id), detail)); }

void failWithText(const std::string& text) {
    showMessage(text);
    // Runs only after the box has been closed, or stderr flushed, so the exit hooks come after the
    // message.
    endProcess(1);
}

void failWithMessage(int32_t id, const char* detail) {
    showConfigMessage(id, detail);
    endProcess(1);
}

void exitWithCode(int code) { endProcess(code); }
