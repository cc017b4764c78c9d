// The fixed variables the launcher expands in configured texts, and what each stands for. The builder reads the
// same table to spot texts that name the per-start temp directory.
#pragma once

namespace expansion {

enum class Stands { LauncherDirectory, TempDirectory, PathListSeparator, JvmHome };

struct Variable {
    const char* name;  // without its wrapping
    Stands value;
    bool alsoPercentForm;  // written "%NAME%" as well as "${NAME}"
};

// The order is part of the behaviour: every "%NAME%" form is replaced first, then every "${NAME}" form, each in
// this order, and an inserted value is searched by every later step.
inline constexpr Variable kVariables[] = {
    {"ZELTO_EXEDIR", Stands::LauncherDirectory, true},
    {"TARVELKIN_EXEDIR", Stands::LauncherDirectory, true},
    {"ZELTO_TEMPDIR", Stands::TempDirectory, true},
    {"TARVELKIN_TEMPDIR", Stands::TempDirectory, true},
    {"ZELTO_PATHLIST_SEPARATOR", Stands::PathListSeparator, true},
    {"TARVELKIN_PATHLIST_SEPARATOR", Stands::PathListSeparator, true},
    {"ZELTO_JVM_HOME", Stands::JvmHome, true},
    {"TARVELKIN_JVM_HOME", Stands::JvmHome, true},
    {"launcher:sys.launcherDirectory", Stands::LauncherDirectory, false},
    {"launcher:sys.launcherTempDirectory", Stands::TempDirectory, false},
    {"launcher:sys.pathlistSeparator", Stands::PathListSeparator, false},
    {"launcher:sys.jvmHome", Stands::JvmHome, false},
};

}  // namespace expansion
