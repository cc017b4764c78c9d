// The command a monitoring tool shows for the application: what `java` would
// show for it, its main class (or its configured name) and its arguments.
#pragma once

#include <string>

#include "text/Tokenizer.h"

// "-Dsun.java.command=NAME ARGUMENTS", which the VM reports to jps and jcmd;
// empty when neither the name nor the main class is configured.
std::string javaCommandProperty(const LaunchArgs& launchArgs);
