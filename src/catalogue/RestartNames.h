// The names a restart of the application goes by, shared by the launcher and the builder.
#pragma once

namespace restart_names {

// Set by a launcher in the environment of the start it makes again: that start waits for the one that made it to
// end first. A start removes it from its own environment, so the application's children never see it.
inline constexpr char kVariable[] = "ZELTO_RESTART";
// The file in the launcher temp directory whose presence, when the VM has ended, asks for a restart. The Java
// side makes it; an included file cannot have its name.
inline constexpr char kRequestFileName[] = "zelto.restart";
// A start that was itself a restart and asks for another sooner than this after it began is not restarted: an
// application that asks at every start would otherwise start for ever.
inline constexpr int kQuickRepeatSeconds = 10;

}  // namespace restart_names
