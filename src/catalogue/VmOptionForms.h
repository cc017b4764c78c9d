// Which option texts a Java VM created in-process reads. The VM is created with
// ignoreUnrecognized, so any other text is dropped without a word: the builder
// checks the configured options with these rules and the launcher logs the same
// warning for a VM options file line. Header only, shared by both.
#pragma once

#include <string>
#include <string_view>

namespace vm_option {

namespace detail {

inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Exactly `name`, or `name` followed by ':' and a value.
inline bool isNameOrNameColon(std::string_view text, std::string_view name) {
    return text == name || (startsWith(text, name) && text.size() > name.size() && text[name.size()] == ':');
}

}  // namespace detail

// The java launcher's module options; the VM reads only their "--name=value" form.
inline constexpr std::string_view kSeparateValueForms[] = {
    "--add-opens",    "--add-exports",         "--add-reads",     "--add-modules",          "--module-path",
    "--patch-module", "--upgrade-module-path", "--limit-modules", "--enable-native-access",
};

// Class-path options of the java launcher: the launcher composes the class path itself.
inline constexpr std::string_view kClassPathForms[] = {"-cp", "-classpath", "-jar", "--class-path"};

// True for a launcher-only option that takes its value as the next token.
inline bool takesSeparateValue(std::string_view option) {
    for (std::string_view form : kSeparateValueForms)
        if (option == form) return true;
    return false;
}

// True for a java-launcher class-path option (also "--class-path=..."), which the VM ignores.
inline bool isClassPathForm(std::string_view option) {
    for (std::string_view form : kClassPathForms)
        if (option == form) return true;
    return detail::startsWith(option, "--class-path=");
}

// True when a Java VM reads the option text; false for one it would ignore.
inline bool isRecognised(std::string_view option) {
    using detail::isNameOrNameColon;
    using detail::startsWith;
    for (std::string_view form : kSeparateValueForms)
        if (startsWith(option, form) && option.size() > form.size() && option[form.size()] == '=') return true;
    static constexpr std::string_view kPrefixes[] = {
        "-D",
        "-XX:",
        "-agentlib:",
        "-agentpath:",
        "-javaagent:",
        "-Xms",
        "-Xmx",
        "-Xmn",
        "-Xss",
        "-Xrun",
        "-Xloggc:",
        "-Xshare:",
        "-Xcheck:",
        "-Xbootclasspath:",
        "-Xbootclasspath/a:",
        "-Xbootclasspath/p:",
        "-Xmaxjitcodesize",
        "--illegal-access=",
        "--finalization=",
    };
    for (std::string_view prefix : kPrefixes)
        if (startsWith(option, prefix) && option.size() > prefix.size()) return true;
    static constexpr std::string_view kExact[] = {
        "-Xint",     "-Xcomp",   "-Xmixed", "-Xbatch",   "-Xrs",   "-Xnoclassgc",       "-Xdebug",
        "-Xnoagent", "-Xfuture", "-Xincgc", "-Xnoincgc", "-Xprof", "-Xinternalversion", "--enable-preview",
    };
    for (std::string_view exact : kExact)
        if (option == exact) return true;
    static constexpr std::string_view kWithOptionalValue[] = {
        "-Xlog", "-Xverify", "-verbose", "-ea", "-da", "-enableassertions", "-disableassertions",
    };
    for (std::string_view name : kWithOptionalValue)
        if (isNameOrNameColon(option, name)) return true;
    static constexpr std::string_view kSystemAssertions[] = {"-esa", "-dsa", "-enablesystemassertions",
                                                             "-disablesystemassertions"};
    for (std::string_view exact : kSystemAssertions)
        if (option == exact) return true;
    return false;
}

// The warning for an option the VM would ignore, the same text for the builder and the launcher's log.
inline std::string ignoredWarning(std::string_view option) {
    std::string text = "'" + std::string(option) + "' is not an option a Java VM reads; the VM ignores it";
    for (std::string_view form : kSeparateValueForms)
        if (detail::startsWith(option, form) && option.size() > form.size() && option[form.size()] == ' ')
            return text + " (write it as " + std::string(form) + "=VALUE)";
    return text;
}

}  // namespace vm_option
