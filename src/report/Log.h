// The diagnostic log: a plain-text trace written only when the environment
// asks for it ("ZELTO_LOG" or "TARVELKIN_LOG" set to "yes").
#pragma once

#include <string>

#if defined(__GNUC__)
#define ZELTO_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZELTO_PRINTF(fmt, args)
#endif

void logDebug(const char* format, ...) ZELTO_PRINTF(1, 2);
void logError(const char* format, ...) ZELTO_PRINTF(1, 2);

// The log file's path; empty when logging is off or not initialised yet.
std::string logPath();
