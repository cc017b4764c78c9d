// Unpacking an application-private Java runtime whose jars were shipped
// pack200-compressed (each jar as "<jar>.pack").
#pragma once

#include <string>

// Unpacks the runtime's jars with its own "bin/unpack200" when "lib/rt.jar.pack"
// exists and "lib/jsse.jar" (the last jar unpacked) does not. Ends the process
// with message 1009 ("20") when the tool cannot be started.
void unpackJre(const std::string& javaHome);
