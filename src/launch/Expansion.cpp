#include "launch/Expansion.h"

#include "config/RunFacts.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"

namespace {

enum class Value { ExeDir, TempDir, Separator, JvmHome };

struct FixedVariable {
    const char* name;
    Value value;
};

// The order is part of the behaviour: an inserted value is searched by every later step.
const FixedVariable kFixedVariables[] = {
    {"%ZELTO_EXEDIR%", Value::ExeDir},
    {"%TARVELKIN_EXEDIR%", Value::ExeDir},
    {"%ZELTO_TEMPDIR%", Value::TempDir},
    {"%TARVELKIN_TEMPDIR%", Value::TempDir},
    {"%ZELTO_PATHLIST_SEPARATOR%", Value::Separator},
    {"%TARVELKIN_PATHLIST_SEPARATOR%", Value::Separator},
    {"%ZELTO_JVM_HOME%", Value::JvmHome},
    {"%TARVELKIN_JVM_HOME%", Value::JvmHome},
    {"${ZELTO_EXEDIR}", Value::ExeDir},
    {"${TARVELKIN_EXEDIR}", Value::ExeDir},
    {"${ZELTO_TEMPDIR}", Value::TempDir},
    {"${TARVELKIN_TEMPDIR}", Value::TempDir},
    {"${ZELTO_PATHLIST_SEPARATOR}", Value::Separator},
    {"${TARVELKIN_PATHLIST_SEPARATOR}", Value::Separator},
    {"${ZELTO_JVM_HOME}", Value::JvmHome},
    {"${TARVELKIN_JVM_HOME}", Value::JvmHome},
    {"${launcher:sys.launcherDirectory}", Value::ExeDir},
    {"${launcher:sys.launcherTempDirectory}", Value::TempDir},
    {"${launcher:sys.pathlistSeparator}", Value::Separator},
    {"${launcher:sys.jvmHome}", Value::JvmHome},
};

std::string valueOf(Value value) {
    switch (value) {
        case Value::ExeDir:
            return resolveAppPath("");
        case Value::TempDir:
            return launcherTempDirectory();
        case Value::Separator:
            return std::string(1, platform::kPathListSeparator);
        case Value::JvmHome:
            return getJvmHome();
    }
    return {};
}

std::string upperCaseLetters(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void replaceAll(std::string& text, const std::string& name, const std::string& value) {
    if (name.empty()) return;
    size_t from = 0;
    for (size_t at; (at = text.find(name, from)) != std::string::npos; from = at + value.size()) {
        text.replace(at, name.size(), value);
        logDebug("expanding %s to %s in %s.", name.c_str(), value.c_str(), text.c_str());
    }
}

void expandVariables(std::string& text) {
    for (const FixedVariable& variable : kFixedVariables) {
        if (text.find(variable.name) != std::string::npos) replaceAll(text, variable.name, valueOf(variable.value));
    }
    for (const std::string& entry : platform::environmentEntries()) {
        size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        std::string token = "${" + entry.substr(0, equals) + "}";
        std::string value = entry.substr(equals + 1);
        replaceAll(text, token, value);
        // An upper-case name would otherwise be searched twice, and a value that
        // holds its own token inserted twice.
        std::string upper = upperCaseLetters(token);
        if (upper != token) replaceAll(text, upper, value);
    }
}
