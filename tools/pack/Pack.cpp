#include "Pack.h"

#include <iostream>

#include "Inspect.h"
#include "PackError.h"
#include "checks/PlanChecks.h"
#include "codecs/Bytes.h"
#include "codecs/CodePage.h"
#include "input/InputFile.h"
#include "input/PackConfig.h"
#include "input/RuntimeJar.h"
#include "output/AtomicOutput.h"
#include "output/BlockWriter.h"
#include "output/ByteCopy.h"
#include "output/PayloadHash.h"
#include "output/PeChecksum.h"
#include "output/TemplateEnd.h"
#include "resources/SplashResources.h"

namespace pack {

PackPlan buildPlan(const PackOptions& options) {
    PackPlan plan;
    if (!options.configPath.empty()) readConfigFile(plan, options.configPath);
    // Command-line paths are relative to the current directory, so no base directory applies.
    for (const CommandSetting& setting : options.settings)
        applySetting(plan, setting.key, setting.value, "", setting.origin,
                     setting.origin.substr(0, setting.origin.find(' ')) == "--set" ? "--set" : setting.origin);
    addRuntimeJar(plan, options);
    finishPlan(plan);
    return plan;
}

namespace {

// The template with the splash resources added; they change headers, so the whole template is read.
std::string templateWithResources(InputFile& launcher, int64_t contentEnd, const PackPlan& plan,
                                  const std::string& path) {
    std::string image(static_cast<size_t>(contentEnd), '\0');
    if (!launcher.stream.read(&image[0], contentEnd))
        throw PackError("'" + path + "' ended early: it changed while being read, or a read failed");
    try {
        return withResources(image, plan.resources);
    } catch (const PackError& error) {
        throw PackError(std::string(error.what()) + " (template '" + path + "')");
    }
}

bool isPeTemplate(InputFile& launcher) {
    char magic[2] = {};
    launcher.stream.seekg(0);
    bool pe = launcher.stream.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
    launcher.stream.clear();
    launcher.stream.seekg(0);
    return pe;
}

// A signature covers the whole file, data block included: packing would break it, so signing comes last.
void refuseSignedTemplate(InputFile& launcher, const std::string& path) {
    if (!isPeTemplate(launcher)) return;
    std::string image = readWholeFile(path, "template");
    uint64_t signature = 0;
    try {
        signature = peSignatureOffset(image);
    } catch (const PackError&) {
        return;  // the template checks below report a broken header
    }
    if (signature != 0)
        throw PackError("template '" + path +
                        "' is signed: pack an unsigned template, then sign the packed launcher "
                        "(a signature covers the data block, so packing would break it)");
}

// A PE launcher's checksum covers the whole file, as the tools that check it compute it; an ELF has none.
void writeWithChecksum(std::ostream& target, std::string& image, const PackPlan& plan) {
    bool pe = image.compare(0, 2, "MZ") == 0;
    uint64_t field = pe ? peChecksumOffset(image) : 0;
    if (pe) putLe(image, field, 0, 4);
    ChecksumWriter summing(target);
    std::ostream out(&summing);
    if (!out.write(image.data(), static_cast<std::streamsize>(image.size())))
        throw PackError("cannot write the output");
    writeBlock(out, plan);
    if (!out) throw PackError("cannot write the output");
    if (!pe) return;
    std::string checksum(4, '\0');
    putLe(checksum, 0, summing.checksum(), 4);
    target.seekp(static_cast<std::streamoff>(field));
    if (!target.write(checksum.data(), 4) || !target.seekp(0, std::ios::end))
        throw PackError("cannot write the output");
}

}  // namespace

std::string runInspect(const PackOptions& options) {
    int codePage = kDefaultCodePage;
    for (const CommandSetting& setting : options.settings) {
        if (setting.key != "codepage") throw usageError("--inspect takes only --json, --payload and --codepage");
        if (setting.value.empty() || setting.value.find_first_not_of("0123456789") != std::string::npos ||
            setting.value.size() > 5)
            throw usageError("--codepage needs a code page number");
        codePage = std::stoi(setting.value);
    }
    LauncherContents contents;
    try {
        contents = inspectLauncher(options.inspectPath, codePage, options.payload);
    } catch (const PackError& error) {
        throw PackError("'" + options.inspectPath + "': " + error.what());
    }
    return options.json ? inspectJson(contents) : inspectText(contents);
}

void runPack(const PackOptions& options) {
    PackPlan plan = buildPlan(options);
    InputFile launcher = openInputFile(options.templatePath, "template");
    refuseSignedTemplate(launcher, options.templatePath);
    int64_t contentEnd = checkedTemplateEnd(launcher.stream, launcher.size, options.templatePath);
    for (const std::string& warning : checkPlan(plan, options, isPeTemplate(launcher)))
        std::cerr << "zelto-pack: warning: " << warning << '\n';
    // Over the names as the block holds them (a Windows launcher's in its code page): the launcher checks the
    // extracted files against this hash.
    addPayloadHash(plan);
    for (const std::string& note : plan.notes) std::cerr << "zelto-pack: note: " << note << '\n';
    std::string image;
    if (plan.resources.any()) image = templateWithResources(launcher, contentEnd, plan, options.templatePath);
    AtomicOutput output(options.outPath);
    if (plan.resources.any()) {
        writeWithChecksum(output.stream(), image, plan);
    } else {
        copyBytes(launcher.stream, output.stream(), contentEnd, 0, options.templatePath);
        writeBlock(output.stream(), plan);
    }
    output.commit(launcher.mode);
}

}  // namespace pack
