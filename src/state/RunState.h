// What changes while the launcher runs, in one value: the start-up routine owns it and makes it current once; every
// accessor of the subsystems below reads it through runState(). A test or fuzz input makes a fresh one current for
// its own span (tests/support/FreshRunState.h), so nothing of one case leaks into the next.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct RunState {
    using Hook = void (*)();

    // The two configuration stores filled from the data block (config/ConfigStore).
    std::map<int32_t, std::string> narrowStore;
    std::map<int32_t, std::u16string> wideStore;

    // Messages (report/Messages): quiet mode, the window that owns a message box (written by the splash thread), and
    // the work done before a message and before the launcher ends the process; hooks are added on the main thread
    // during start-up.
    bool interactive = true;
    std::atomic<void*> messageOwner{nullptr};
    std::vector<Hook> beforeMessageHooks;
    std::vector<Hook> beforeExitHooks;

    // The diagnostic log (report/Log), under the log's lock: decided on the first call; `logOff` is read without it.
    bool logInitialised = false;
    std::atomic<bool> logOff{false};
    std::string logPath;
    std::FILE* logFile = nullptr;

    // The process's own console window (desktop/OwnConsoleWindow), looked up once.
    bool ownConsoleLookedUp = false;
    void* ownConsoleWindow = nullptr;

    // The splash (splash/SplashState), under the splash lock.
    bool splashStarted = false;
    bool splashHideRequested = false;
    void* splashWindow = nullptr;

    // Recorded once at the top of the start-up routine (config/StartupState): the flavour letter, the module handle
    // and the directory the process started in.
    char flavour = '\0';
    void* moduleInstance = nullptr;
    std::u16string startDirectory;

    // The data block's first payload record (block/DataBlock) and the offset after the last extracted one
    // (payload/IncludedFiles).
    int64_t payloadPosition = 0;
    int64_t unextractedPosition = 0;

    // The Java VM (jvm/LoadDll, jvm/JavaRuntime, splash/SplashLibrary), held as plain pointers since this layer knows
    // no JNI types: the library's creation entry, the VM and the main thread's environment, whether it exists now and
    // whether it has ended (both read by the splash thread), and the Java splash library's close function.
    void* createJavaVm = nullptr;
    void* javaVm = nullptr;
    void* mainEnv = nullptr;
    std::atomic<bool> vmCreated{false};
    std::atomic<bool> vmEnded{false};
    void* splashLibraryClose = nullptr;

    // What subsystems learn during the run and others read (config/RunFacts): the chosen runtime's home, where the
    // included files went, this start's instance semaphore.
    std::string jvmHome;
    std::string jvmLibrary;
    std::string launcherTempDirectory;
    std::string payloadCacheEntry;
    std::string instanceSemaphoreName;
    // The user's own VM options file (launch/UserVmOptions), worked out once a start.
    bool userVmOptionsPathKnown = false;
    std::string userVmOptionsPath;
};

// The current run's state; the start-up routine makes one current before anything else. Before that, or in a program
// that makes none current, a state of the process's own.
RunState& runState();
// Makes `state` current and returns the one it replaces.
RunState* useRunState(RunState* state);
