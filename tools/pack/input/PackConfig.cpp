/*
 * Fills a PackPlan from configuration text and single settings. readConfigFile and readConfigText
 * pass each line through readConfigLine to applySetting. applySetting sorts the key with
 * parseConfigKey and stores the value in the narrow or wide tables, the builder map, the file list
 * or the resource paths, recording an origin for later messages. Relative file paths resolve
 * against the configuration file's directory. Later settings overwrite earlier ones, except
 * included files, which accumulate. finishPlan must run after every setting has been applied,
 * because it derives the file count and names from the final file list.
 */
#include "input/PackConfig.h"

#include "HostFiles.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "codecs/Utf16Text.h"
#include "input/ConfigKeys.h"
#include "input/InputFile.h"

namespace pack {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Trims only spaces and tabs. A trailing '\r' is removed separately in readConfigLine.
std::string trimBlanks(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Where the last path part begins.
size_t lastPartAt(const std::string& path) {
    // Returns the index just after the last separator. For "cfg/app.conf" that is 4, and a path
    // without a separator gives 0.
    size_t at = path.size();
    while (at > 0 && !isPathSeparator(path[at - 1])) --at;
    return at;
}

// The result keeps its trailing separator, so "cfg/app.conf" gives "cfg/". A bare file name gives
// "", and resolvePath then leaves paths as they are given.
std::string directoryOf(const std::string& path) { return path.substr(0, lastPartAt(path)); }

std::string resolvePath(const std::string& path, const std::string& baseDir) {
    if (path.empty() || isAbsolutePath(path) || baseDir.empty()) return path;
    // A "/" is added only when the base lacks a trailing separator. For example, "cfg/" with
    // "a.jar" gives "cfg/a.jar", and "cfg" with "a.jar" gives the same.
    return baseDir + (isPathSeparator(baseDir.back()) ? "" : "/") + path;
}

// Builder keys that name a file, taken relative to the configuration file like "file".
bool isPathKey(const std::string& name) {
    const key_table::Row* row = rowForName(name);
    return row && row->readsFile;
}

[[noreturn]] void failAt(const std::string& problem, const std::string& where) {
    throw PackError(problem + " (" + where + ")");
}

void addWide(PackPlan& plan, int32_t key, const std::string& value, const std::string& where) {
    std::optional<std::string> converted = utf8ToUtf16le(value);
    if (!converted) failAt("invalid UTF-8 in the value of wide." + std::to_string(key), where);
    plan.wide[key] = *converted;
}

void readConfigLine(PackPlan& plan, std::string line, const std::string& name, int number) {
    // Lines from CRLF files lose the '\r' before trimming, so values never end in it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = trimBlanks(line);
    // A line counts as a comment only when '#' is its first non-blank character. A '#' later in
    // the line is part of the value.
    if (trimmed.empty() || trimmed[0] == '#') return;
    // The line splits at its first '=', so a value may itself contain '='. An empty key then fails
    // in applySetting as an unknown key name.
    size_t equals = line.find('=');
    std::string where = "line " + std::to_string(number) + " of " + name;
    if (equals == std::string::npos) failAt("line without '='", where);
    // The place is "name:number", so an origin reads, for example, "cfg/app.conf:3: main.class".
    applySetting(plan, trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1)), directoryOf(name),
                 where, name + ":" + std::to_string(number));
}

void setResource(ResourceFiles& files, int32_t kind, const std::string& path, const std::string& where) {
    if (path.empty()) failAt("empty resource file path", where);
    // The kind indexes this array in ResourceKind order (bitmap, icon, image), which relies on
    // parseConfigKey producing only those three values.
    std::string* const fields[] = {&files.bitmap, &files.icon, &files.image};
    *fields[kind] = path;
}

}  // namespace

std::string baseName(const std::string& path) { return path.substr(lastPartAt(path)); }

void applySetting(PackPlan& plan, const std::string& key, const std::string& value, const std::string& baseDir,
                  const std::string& where, const std::string& place) {
    std::optional<ConfigKey> parsed = parseConfigKey(key);
    if (!parsed) failAt("unknown key name '" + key + "'", where);
    // For example, place "--set" gives "--set main.class", place "" falls back to where, and any
    // other place is used as it stands, followed by ": " and the key.
    std::string origin = place == "--set" ? "--set " + key : (place.empty() ? where : place) + ": " + key;
    switch (parsed->target) {
        case KeyTarget::Narrow:
            // The value is stored as given, empty included. The last setting of a key replaces
            // both the value and its origin.
            plan.narrow[parsed->number] = value;
            plan.narrowOrigins[parsed->number] = origin;
            break;
        case KeyTarget::Builder:
            plan.builder[parsed->name] =
                isPathKey(parsed->name) && !value.empty() ? resolvePath(value, baseDir) : value;
            plan.builderOrigins[parsed->name] = origin;
            break;
        case KeyTarget::Wide:
            addWide(plan, parsed->number, value, where);
            break;
        case KeyTarget::File:
            if (value.empty()) failAt("empty file path", where);
            // Every file setting appends, and the same path given twice is included twice.
            plan.files.push_back(resolvePath(value, baseDir));
            break;
        case KeyTarget::Resource:
            // resolvePath leaves an empty value empty, so setResource still sees it and rejects
            // it.
            setResource(plan.resources, parsed->number, resolvePath(value, baseDir), where);
            break;
    }
}

void readConfigText(PackPlan& plan, std::istream& text, const std::string& name) {
    std::string line;
    // Lines are counted from 1. A last line without a newline is still read by getline.
    for (int number = 1; std::getline(text, line); ++number) readConfigLine(plan, line, name, number);
    // At the normal end, getline sets failbit and eofbit but not badbit, so only a real read error
    // throws here.
    if (text.bad()) throw PackError("cannot read config file '" + name + "'");
}

void readConfigFile(PackPlan& plan, const std::string& path) {
    InputFile config = openInputFile(path, "config file");
    readConfigText(plan, config.stream, path);
}

void finishPlan(PackPlan& plan) {
    std::string names;
    for (size_t i = 0; i < plan.files.size(); ++i) {
        std::string name = baseName(plan.files[i]);
        // A ';' in a name is allowed only when files.names was set explicitly. In that case the
        // derived list below is not stored, because emplace leaves an existing entry unchanged.
        if (name.find(';') != std::string::npos && !plan.narrow.count(key::kIncludedFileNames))
            throw PackError("included file name contains ';', which separates names: '" + plan.files[i] + "'");
        names += (i == 0 ? "" : ";") + name;
    }
    // Both entries are stored only when the plan does not already hold them. For example, files
    // "lib/a.jar" and "b.jar" give count "2" and names "a.jar;b.jar", while no files give "0" and
    // "".
    plan.narrow.emplace(key::kIncludedFileCount, std::to_string(plan.files.size()));
    plan.narrow.emplace(key::kIncludedFileNames, names);
}

}  // namespace pack
