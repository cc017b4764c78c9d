#include "launch/StartupArchive.h"

#include <jni.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/RunFacts.h"
#include "jvm/ReleaseFile.h"
#include "launch/ArchiveMaker.h"
#include "paths/PathIn.h"
#include "paths/Unpredictable.h"
#include "payload/CacheEntryName.h"
#include "payload/OldCaches.h"
#include "platform/Platform.h"
#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"
#include "text/Sha256.h"

namespace {

// The archive each runtime generation offers: JDK 17's dynamic dump crashed the VM at exit on large applications,
// the auto-created dynamic archive is sound from 19 on, the ahead-of-time cache made in two steps from 25 on.
enum class Mechanism { None, DynamicArchive, AotCache };
constexpr int kFirstDynamic = 19;
constexpr int kFirstAotCache = 25;

constexpr const char* kDynamicArchiveFile = "startup.jsa";
constexpr const char* kConfigurationFile = "startup.aotconf";
constexpr const char* kVmOutputFile = "vm.log";
const std::string kClassPathOption = "-Djava.class.path=";

// The archive this start records for, when it does.
struct Recording {
    Mechanism mechanism = Mechanism::None;
    std::string entry;
    std::string fresh;
    std::vector<std::string> java;  // the java command that assembles an ahead-of-time cache from the recording
};

Recording gRecording;
bool gRecordingArmed = false;
bool gMainCompleted = false;
std::atomic<bool> gVmExited{false};
std::atomic<int> gVmExitCode{0};

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// "25.0.3" gives 25, "1.8.0_392" 8, "17" 17; 0 for anything else.
int featureRelease(const std::string& version) {
    size_t i = 0;
    int first = 0;
    while (i < version.size() && version[i] >= '0' && version[i] <= '9') first = first * 10 + (version[i++] - '0');
    if (first != 1 || i >= version.size() || version[i] != '.') return first;
    int second = 0;
    for (++i; i < version.size() && version[i] >= '0' && version[i] <= '9'; ++i)
        second = second * 10 + (version[i] - '0');
    return second;
}

Mechanism mechanismFor(int feature) {
    if (feature >= kFirstAotCache) return Mechanism::AotCache;
    if (feature >= kFirstDynamic) return Mechanism::DynamicArchive;
    return Mechanism::None;
}

const char* archiveFileOf(Mechanism mechanism) {
    return mechanism == Mechanism::AotCache ? kAotCacheFile : kDynamicArchiveFile;
}

// The VM's archive messages go nowhere the user sees: 25 knows the aot tag, older runtimes refuse it.
std::string quietArchiveLogging(Mechanism mechanism) {
    return mechanism == Mechanism::AotCache ? "-Xlog:aot*=off,cds*=off" : "-Xlog:cds*=off";
}

// Options that name or refuse an archive themselves: the user's choice stands.
bool isArchiveOption(const std::string& option) {
    for (const char* start : {"-XX:SharedArchiveFile", "-XX:AOT", "-XX:+AutoCreateSharedArchive",
                              "-XX:ArchiveClassesAtExit", "-Xshare:", "-XX:+RecordDynamicDumpInfo"})
        if (startsWith(option, start)) return true;
    return false;
}

// The launcher's facts of this one start (its temp directory, process, command line) do not shape the archive.
bool isPerStartOption(const std::string& option) {
    return startsWith(option, "-Dzelto.") || startsWith(option, "-Dsun.java.command=") ||
           startsWith(option, kClassPathOption);
}

std::vector<std::string> classPathEntries(const std::string& option) {
    std::vector<std::string> entries;
    std::string list = option.substr(kClassPathOption.size());
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(platform::kPathListSeparator, start);
        if (end == std::string::npos) end = list.size();
        if (end > start) entries.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// Empty when the class path is the same at every start (the VM refuses an archive made for another one), else why not.
std::string whyUnstable(const std::vector<std::string>& entries) {
    if (entries.empty()) return "the class path is empty";
    const std::string& temp = launcherTempDirectory();
    for (const std::string& entry : entries) {
        if (!temp.empty() && startsWith(entry, temp + platform::kPathSeparator))
            return "the class path names files extracted for this start alone (" + entry +
                   "); payload.cache = 1 keeps them in one place";
        if (platform::regularFileSize(entry) < 0) return "class path entry " + entry + " is not a regular file";
    }
    return {};
}

void addFileIdentity(Sha256& digest, const std::string& path) {
    uint64_t time = 0;
    platform::findFile(path, &time);
    digest.update(path + "\n" + std::to_string(platform::regularFileSize(path)) + " " + std::to_string(time) + "\n");
}

// What selects the archive: the mechanism, the runtime (home, version, VM library), every class path file as it is
// now, and the VM options.
std::string archiveHash(Mechanism mechanism, const std::string& version, const std::vector<std::string>& entries,
                        const std::vector<std::string>& options) {
    Sha256 digest;
    digest.update(std::string("zelto startup archive 1\n") + archiveFileOf(mechanism) + "\n");
    digest.update(getJvmHome() + "\n" + version + "\n");
    addFileIdentity(digest, jvmLibraryPath());
    for (const std::string& entry : entries) addFileIdentity(digest, entry);
    for (const std::string& option : options)
        if (!isPerStartOption(option)) digest.update("option " + option + "\n");
    return digest.hexDigest();
}

// Usable: this user's own directory and files, no link among them, and the archive as it was made.
bool isUsable(const std::string& entry, const std::string& archive) {
    std::string marker = pathIn(entry, cache_names::kCompleteMarker);
    if (!platform::isOwnPrivateDirectory(entry) || !platform::isOwnPrivateFile(marker) ||
        !platform::isOwnPrivateFile(archive))
        return false;
    std::FILE* file = std::fopen(marker.c_str(), "rb");
    if (!file) return false;
    char text[128] = {};
    size_t got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    std::string expected = archiveFingerprint(archive);
    return !expected.empty() && std::string(text, got) == expected;
}

std::string applicationStem() {
    std::string application = getConfigString(key::kAppId);
    if (application.empty()) application = getConfigString(key::kMainClass);
    return cache_names::applicationStem(application);
}

std::string gVmArchiveLog;

void copyVmArchiveLog();

// With the log on, what the VM says of the archive (why it refused one, above all) goes to the log, by way of a file
// in this start's private temp directory.
void logVmArchiveMessages(std::vector<std::string>& options, Mechanism mechanism) {
    if (logPath().empty() || launcherTempDirectory().empty()) return;
    gVmArchiveLog = pathIn(launcherTempDirectory(), "startup-archive-vm.log");
    std::string tags = mechanism == Mechanism::AotCache ? "aot*=info,cds*=info" : "cds*=info";
    options.push_back("-Xlog:" + tags + ":file=" + gVmArchiveLog);
    std::atexit(copyVmArchiveLog);
}

void useArchive(std::vector<std::string>& options, Mechanism mechanism, const std::string& archive) {
    if (mechanism == Mechanism::AotCache) {
        options.push_back("-XX:AOTCache=" + archive);
    } else {
        options.push_back("-XX:SharedArchiveFile=" + archive);
        options.push_back("-Xshare:auto");
    }
    options.push_back(quietArchiveLogging(mechanism));
    logVmArchiveMessages(options, mechanism);
}

// The VM's own output (where a recording run reports what it wrote) goes to a file in the fresh directory.
void recordArchive(std::vector<std::string>& options, Mechanism mechanism, const std::string& fresh) {
    if (mechanism == Mechanism::AotCache) {
        options.push_back("-XX:AOTMode=record");
        options.push_back("-XX:AOTConfiguration=" + pathIn(fresh, kConfigurationFile));
    } else {
        options.push_back("-XX:+AutoCreateSharedArchive");
        options.push_back("-XX:SharedArchiveFile=" + pathIn(fresh, kDynamicArchiveFile));
    }
    options.push_back(quietArchiveLogging(mechanism));
    options.push_back("-XX:+UnlockDiagnosticVMOptions");
    options.push_back("-XX:-DisplayVMOutput");
    options.push_back("-XX:+LogVMOutput");
    options.push_back("-XX:LogFile=" + pathIn(fresh, kVmOutputFile));
}

// The java command that assembles the cache: the same runtime, options and class path as the recording run.
std::vector<std::string> assemblyCommand(const std::string& fresh, const std::vector<std::string>& options,
                                         const std::string& javaExe) {
    std::vector<std::string> java = {javaExe, "-XX:AOTMode=create",
                                     "-XX:AOTConfiguration=" + pathIn(fresh, kConfigurationFile),
                                     "-XX:AOTCache=" + pathIn(fresh, kAotCacheFile)};
    for (const std::string& option : options)
        if (startsWith(option, "-") && !isPerStartOption(option)) java.push_back(option);
    java.push_back("-cp");
    java.push_back(options.back().substr(kClassPathOption.size()));
    return java;
}

void copyVmOutputToLog(const std::string& path) {
    if (logPath().empty()) return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    char line[512];
    while (std::fgets(line, sizeof line, file)) logDebug("startup archive VM: %s", line);
    std::fclose(file);
}

void copyVmArchiveLog() { copyVmOutputToLog(gVmArchiveLog); }

// At the process's end, once the VM is over: a run that succeeded becomes an archive (the dynamic one is written
// by the VM at its exit; the ahead-of-time cache is assembled by a detached maker); any other leaves none.
void finishRecording() {
    if (!gRecordingArmed) return;
    gRecordingArmed = false;
    copyVmOutputToLog(pathIn(gRecording.fresh, kVmOutputFile));
    bool succeeded = gVmExited ? gVmExitCode == 0 : gMainCompleted;
    if (!succeeded) {
        logDebug("startup archive: the run did not succeed; no archive made");
        discardCacheEntry(gRecording.fresh);
        return;
    }
    if (gRecording.mechanism == Mechanism::DynamicArchive) {
        publishArchive(gRecording.fresh, gRecording.entry, kDynamicArchiveFile);
        return;
    }
    if (platform::regularFileSize(pathIn(gRecording.fresh, kConfigurationFile)) <= 0 ||
        !startArchiveMaker(gRecording.entry, gRecording.fresh, gRecording.java))
        discardCacheEntry(gRecording.fresh);
}

std::string javaExecutable() { return pathIn(pathIn(getJvmHome(), "bin"), platform::kJavaExeName); }

// Why this start keeps no archive; empty when it may.
std::string whyNoArchive(const std::vector<std::string>& options, Mechanism mechanism, const std::string& version) {
    if (mechanism == Mechanism::None)
        return "Java " + version + " has no archive the launcher can keep (" + std::to_string(kFirstDynamic) +
               " or later has)";
    if (options.empty() || !startsWith(options.back(), kClassPathOption)) return "no class path";
    for (const std::string& option : options)
        if (isArchiveOption(option)) return "the VM options name an archive themselves (" + option + ")";
    if (mechanism == Mechanism::AotCache && !platform::findFile(javaExecutable(), nullptr))
        return "the runtime has no " + javaExecutable() + " to assemble the cache with";
    return whyUnstable(classPathEntries(options.back()));
}

}  // namespace

void addStartupArchiveOptions(std::vector<std::string>& options) {
    if (getConfigInt(key::kStartupCache) == 0) return;
    std::string version;
    if (!readReleaseVersion(getJvmHome(), version)) {
        logDebug("startup archive: off: the runtime's version is unknown");
        return;
    }
    Mechanism mechanism = mechanismFor(featureRelease(version));
    std::string reason = whyNoArchive(options, mechanism, version);
    if (!reason.empty()) {
        logDebug("startup archive: off: %s", reason.c_str());
        return;
    }
    std::string cacheDirectory = platform::payloadCacheDirectory();
    if (cacheDirectory.empty()) {
        logDebug("startup archive: off: no private cache directory");
        return;
    }
    std::string stem = applicationStem();
    std::string entryName =
        cache_names::entryName(stem, archiveHash(mechanism, version, classPathEntries(options.back()), options));
    std::string entry = pathIn(cacheDirectory, entryName);
    std::string archive = pathIn(entry, archiveFileOf(mechanism));
    if (isUsable(entry, archive)) {
        // The marker's time is the archive's last use, which the removal of old ones goes by.
        platform::touchFile(pathIn(entry, cache_names::kCompleteMarker));
        logDebug("startup archive: using %s", archive.c_str());
        useArchive(options, mechanism, archive);
        removeOldCaches(cacheDirectory, stem, entryName);
        return;
    }
    if (platform::findFile(entry, nullptr) || platform::removeLink(entry)) {
        logError("startup archive: %s is damaged, a link or not this user's own; making another", entry.c_str());
        discardCacheEntry(entry);
    }
    std::string fresh =
        pathIn(cacheDirectory, cache_names::siblingName(entryName, std::to_string(unpredictableNumber()), "new"));
    if (!platform::makePrivateDirectory(fresh)) {
        logError("startup archive: off: cannot create %s", fresh.c_str());
        return;
    }
    gRecording = Recording{mechanism, entry, fresh, {}};
    if (mechanism == Mechanism::AotCache) gRecording.java = assemblyCommand(fresh, options, javaExecutable());
    logDebug("startup archive: recording this run for %s", entry.c_str());
    recordArchive(options, mechanism, fresh);
    static bool hookAdded = false;
    if (!hookAdded) std::atexit(finishRecording);
    hookAdded = true;
    gRecordingArmed = true;
    removeOldCaches(cacheDirectory, stem, entryName);
}

void noteVmExitCode(int code) {
    gVmExitCode = code;
    gVmExited = true;
}

void noteMainCompleted() { gMainCompleted = true; }
