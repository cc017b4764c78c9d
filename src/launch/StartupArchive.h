// The start-up archive the launcher keeps for the user (startup.cache = 1): class
// data of the application that the VM maps at start instead of loading, parsing
// and verifying the same classes again. One per user, runtime, class path and VM
// options, in the user's private cache beside the extraction cache; it never
// harms a start: whatever is wrong with it means a normal start and a new one.
#pragma once

#include <string>
#include <vector>

// With startup.cache = 1 on a runtime that has an archive the launcher can keep
// (19 and later) and a class path that is the same at every start: appends the
// options that map this user's archive or, without a usable one, those that
// record this run for a new one. `options` ends with the class path option.
// Otherwise nothing is added and the log says why.
void addStartupArchiveOptions(std::vector<std::string>& options);

// The VM ends the process with `code` (the launcher's exit hook passes it on): a
// recorded run becomes an archive only when it is 0.
void noteVmExitCode(int code);

// Main ran to its end without an exception: a recorded run may become an archive.
void noteMainCompleted();
