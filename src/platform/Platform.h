// The operating-system seam: process, environment and text conversions.
// Everything above src/platform/ calls these by what they mean; only the
// win32/ and posix/ implementations know the system underneath.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Facts that shared code branches on.
extern const bool kPeExecutable;        // the data block follows the last PE section (else ELF)
extern const bool kCommandLineIsSplit;  // arguments arrive split by the shell (argv)
extern const char kPathSeparator;       // '\\' or '/'
extern const char kPathListSeparator;   // ';' or ':' (class path, PATH)
extern const bool kKeepsNetworkPrefix;  // a leading pair of separators is meaningful
extern const bool kEightBitTextIsUtf8;  // else it is in an ANSI code page

// Process and command line.
void recordArguments(int argc, char** argv);
std::string commandLineNarrow();              // the whole 8-bit command line (unsplit platforms)
std::u16string commandLineWide();             // the whole UTF-16 command line (unsplit platforms)
std::vector<std::u16string> argumentsWide();  // argv in UTF-16 (split platforms)
std::string argumentTail();                   // argv[1..] joined by blanks (split platforms)
int showWindowValue();
void* moduleHandle();
uint32_t currentProcessId();
// True while a process of that id runs (also one of another user).
bool processRunning(uint32_t processId);
uint32_t lastErrorCode();
// Takes the current directory out of the library and program searches of the
// process (Windows); the first thing the entry point does.
void hardenSearchPaths();
void initCommonControls();
// False when the platform does not restart on request.
bool requestReboot();
void sleepMilliseconds(unsigned ms);
[[noreturn]] void exitProcess(int code);

// The file functions' 8-bit code page <-> UTF-16. `usedDefault` reports a
// character that had no 8-bit form and became '?'.
std::u16string fileTextToUtf16(const std::string& text);
std::string utf16ToFileText(const std::u16string& text, bool* usedDefault);
// The ANSI code page <-> UTF-16.
std::u16string ansiToUtf16(const std::string& text);
std::string utf16ToAnsi(const std::u16string& text);

// The launcher's own executable as the 8-bit file functions accept it
// (before separator collapsing), and the plain module file name.
std::string ownExecutablePath();
std::string moduleFileName();

}  // namespace platform
