// Error reporting and termination: message boxes, or standard error in quiet mode.
#pragma once

#include <cstdint>
#include <string>

void setQuietMode();
bool isQuietMode();
void setMessageOwner(void* window);

// Work to do before any message is shown (a splash to hide, a half-made
// directory to remove), registered by the parts that own it; run in
// registration order, every time a message is shown.
using BeforeMessageHook = void (*)();
void addBeforeMessageHook(BeforeMessageHook hook);
// Work to do when the launcher ends the process itself (a temp directory to
// remove), after any message of that ending was closed; run last registered
// first, as the C runtime's exit handlers are: what came later (the Java VM,
// whose end runs the application's shutdown hooks) ends before what it uses
// (the directory of the included files) goes.
void addBeforeExitHook(BeforeMessageHook hook);

void showMessage(const std::string& text);
// Configured message `id` with the first "{0}" replaced by `detail` (when given).
void showConfigMessage(int32_t id, const char* detail);
[[noreturn]] void failWithText(const std::string& text);
[[noreturn]] void failWithMessage(int32_t id, const char* detail);
[[noreturn]] void exitWithCode(int code);
// The launcher's ending work without ending the process: the before-exit hooks, latest first.
void runBeforeExitHooks();

// The text of a configured message with its detail put in place of the first "{0}".
std::string formatConfigText(const std::string& text, const char* detail);

// The message as shown: the text, and with the log on an empty line and "Log: <path>".
std::string withLogNote(const std::string& text);
