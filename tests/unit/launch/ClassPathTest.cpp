/*
 * Checks how composeClassPath builds the "-Djava.class.path=" option from four sources: the
 * configured entries under kClassPath, the prepend, replacement and append parts of a
 * VmOptionState, the flavour, and the included archives found in the launcher's temp directory.
 * SetUp writes the files into two scratch directories and records the three included names. The
 * test then swaps the placeholders in each row for real paths, sets the flavour and the temp
 * directory, and compares the result with the expected option. TearDown clears the flavour and the
 * temp directory, because both are global settings that would otherwise carry into later tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/RunFacts.h"
#include "config/StartupState.h"
#include "launch/ClassPath.h"
#include "launch/VmOptions.h"
#include "paths/Installation.h"
#include "platform/Platform.h"

namespace {

// One composition: the directives in force, the configured entries, the flavour and whether
// included archives were extracted. In the texts, "@" stands for the scratch directory, "%" for
// the extraction directory and ";" for the list separator; "$suite" is the suite's runtime archive.
struct CompositionCase {
    const char* description;
    // Each entry here carries a two-character prefix, "A1" or "A0", and the prefix never appears
    // in the expected path.
    const char* configured;  // key 121
    const char* prepend;     // nullptr: no "-classpath/p"
    const char* replacement;
    const char* append;
    // Only 'e' and 'i' occur in kCases, and only the 'i' row expects the suite's runtime archive.
    char flavour;
    // When this is true, the test points the launcher temp directory at the extraction directory,
    // which makes the included archives show up.
    bool extracted;
    const char* expected;
};

// In the second row, only x.jar and y.zip come from the extraction directory: z.txt is named in
// the record but is no archive, and stray.jar is not named at all. The fourth row puts $suite
// after those archives and before the entries.
const CompositionCase kCases[] = {
    {"configured entries in order", "A1@app.jar;A0@lib.jar", nullptr, nullptr, nullptr, 'e', false,
     "@app.jar;@lib.jar"},
    {"prepend, extracted archives, entries, append", "A1@app.jar", "@pre.jar", nullptr, "@post.jar", 'e', true,
     "@pre.jar;%x.jar;%y.zip;@app.jar;@post.jar"},
    {"a replacement takes the entries' place", "A1@app.jar", "@pre.jar", "@other.jar", "@post.jar", 'e', false,
     "@pre.jar;@other.jar;@post.jar"},
    {"the suite's runtime archive before the entries", "A1@app.jar", nullptr, nullptr, nullptr, 'i', true,
     "%x.jar;%y.zip;$suite;@app.jar"},
    {"empty parts leave no empty entry", "A0@lib.jar", "", nullptr, ";", 'e', false, "@lib.jar"},
    {"an empty replacement leaves the other parts", "A1@app.jar", "@pre.jar", "", "@post.jar", 'e', false,
     "@pre.jar;@post.jar"},
};

class ClassPathComposition : public ::testing::TestWithParam<CompositionCase> {
protected:
    // Only app.jar is written to the scratch directory, yet lib.jar still appears in the expected
    // paths, so an entry does not need its file to exist.
    void SetUp() override {
        testing_support::writeBytes(dir.file("app.jar"), "jar");
        testing_support::writeBytes(extracted.file("x.jar"), "jar");
        testing_support::writeBytes(extracted.file("y.zip"), "zip");
        testing_support::writeBytes(extracted.file("z.txt"), "not an archive");
        // In the directory but named by no record of the block: never on the class path.
        testing_support::writeBytes(extracted.file("stray.jar"), "jar");
        // The count must agree with the three ';'-separated names. z.txt is listed here so that a
        // non-archive name can be shown to be skipped.
        storeNarrowEntry(key::kIncludedFileNames, "x.jar;y.zip;z.txt");
        storeNarrowEntry(key::kIncludedFileCount, "3");
    }
    // Flavour 0 and an empty temp directory put both globals back before the next row or the next
    // test.
    void TearDown() override {
        setFlavour(0);
        setLauncherTempDirectory("");
    }
    // Swaps each placeholder for its path. Any other character is copied unchanged, so
    // "@a.jar;@b.jar" becomes two scratch paths joined by the platform's list separator.
    std::string expand(const char* text) const {
        std::string out;
        for (const char* c = text; *c; ++c) {
            if (*c == '@')
                out += dir.file("");
            else if (*c == '%')
                out += extracted.file("");
            else if (*c == ';')
                out += platform::kPathListSeparator;
            else if (std::string(c).rfind("$suite", 0) == 0) {
                out += installationFile("tvkruntime.jar");
                // The loop's ++c skips the sixth character, so adding 5 here steps past the whole
                // "$suite" token.
                c += 5;
            } else
                out += *c;
        }
        return out;
    }
    testing_support::TempDir dir, extracted;
};

TEST_P(ClassPathComposition, PartsComeInTheirOrder) {
    const CompositionCase& c = GetParam();
    // Key 121 separates its entries with ';' on every system.
    std::string configured = c.configured;
    // Every '@' is replaced, not just the first, so both entries of a two-entry row get the
    // scratch directory.
    for (size_t at; (at = configured.find('@')) != std::string::npos;) configured.replace(at, 1, dir.file(""));
    storeNarrowEntry(key::kClassPath, configured);
    setFlavour(c.flavour);
    // Rows without extraction leave the temp directory empty, as TearDown set it, so no included
    // archive can appear.
    if (c.extracted) setLauncherTempDirectory(extracted.path().string());
    VmOptionState state;
    // nullptr means the directive is absent. An empty string still sets hasPrepend, which is how
    // the "empty parts" row checks that a present but empty part adds no empty entry.
    if (c.prepend) {
        state.prepend = expand(c.prepend);
        state.hasPrepend = true;
    }
    if (c.replacement) {
        state.replacement = expand(c.replacement);
        state.hasReplacement = true;
    }
    if (c.append) {
        state.append = expand(c.append);
        state.hasAppend = true;
    }
    EXPECT_EQ(composeClassPath(state), "-Djava.class.path=" + expand(c.expected)) << c.description;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassPathComposition, ::testing::ValuesIn(kCases));

}  // namespace
