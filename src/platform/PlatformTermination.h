// The operating-system seam: what a request from outside to end the process
// (SIGTERM, SIGINT, SIGHUP; on Windows a console's Ctrl-C, Ctrl-Break or close)
// does before the Java VM takes such requests over.
#pragma once

#include <string>

namespace platform {

// From now on such a request first removes `directory` (its files, its empty
// sub-directories, then itself; links are removed, never followed) and then
// ends the process as the request would have. A request the process ignores
// (a hang-up under nohup) stays ignored. A later call names another directory.
void removeOnTermination(const std::string& directory);
// Such requests remove nothing any more.
void keepOnTermination();
// The same for one file (a child's output the launcher reads back), beside the directory; the empty text for none.
void deleteOnTermination(const std::string& file);

}  // namespace platform
