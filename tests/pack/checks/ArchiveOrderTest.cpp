// The builder's warning about two bundled archives that hold the same class or resource when the launcher would
// search them in another order than the one they were given in.
#include <gtest/gtest.h>

#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"

namespace {

using pack_test::TempDir;
using pack_test::zipOf;

// An archive's file name and the entry names zipOf writes into it as empty stored entries.
struct Archive {
    const char* name;
    std::vector<std::string> entries;
};

// One parameter set. windows picks simplePe or simpleElf as the template. config is the text
// placed before the generated file lines. An empty said expects no order warning at all.
struct OrderCase {
    const char* name;
    bool windows;
    std::vector<Archive> archives;  // given in this order
    const char* config;
    const char* said;  // the warning; empty: none about the order
};

// Two archives with this list share a class and a resource, besides the manifest and directory
// entries. The first case's "(and 1 more)" counts only the resource, not those shared entries.
const std::vector<std::string> kWhich = {"META-INF/MANIFEST.MF", "com/", "com/example/", "com/example/Which.class",
                                         "which.properties"};

class ArchiveOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ArchiveOrder, IsWarnedAboutWhenTheSortedOrderWouldDiffer) {
    const OrderCase& c = GetParam();
    TempDir dir;
    std::string config = c.config;
    // Each archive becomes one file line, so the order of the archives is the order the builder is
    // given.
    for (const Archive& archive : c.archives) {
        pack_test::writeBytes(dir.file(archive.name), zipOf(archive.entries));
        config += std::string("file = ") + archive.name + "\n";
    }
    pack_test::writeBytes(dir.file("launcher"), c.windows ? pack_test::simplePe() : pack_test::simpleElf());
    pack_test::writeBytes(dir.file("app.conf"), config);
    pack_test::ProcessResult packed = pack_test::runPackProcess(
        {"--template", "launcher", "--config", "app.conf", "--out", "out"}, dir.path().string());
    // Every case packs; an order clash is only warned about.
    EXPECT_EQ(packed.exitCode, 0) << packed.standardError;
    // An expected text must follow the warning prefix, and the hint on keeping the given order
    // must appear too. Without an expected text, no line may contain "both hold", the phrase each
    // expected order warning carries.
    if (*c.said) {
        EXPECT_NE(packed.standardError.find(std::string("zelto-pack: warning: ") + c.said), std::string::npos)
            << packed.standardError;
        EXPECT_NE(packed.standardError.find("set files.ordered = 1 (--keep-order) to keep the order given"),
                  std::string::npos);
    } else {
        EXPECT_EQ(packed.standardError.find("both hold"), std::string::npos) << packed.standardError;
    }
}

// Cases run with name suffixes from their name field. ThreeArchives gives m, z, b, which sorts to
// b, m, z. m and z share config.properties but keep their relative order, so they are not warned
// about. z and b share x.txt and swap, so only that pair is warned about. CaseOnLinux gives B
// before a, already in byte order, so it stays quiet; Windows puts a first and warns.
// files.ordered or explicit files.names silence the warning.
INSTANTIATE_TEST_SUITE_P(
    Builder, ArchiveOrder,
    ::testing::Values(
        OrderCase{"ClassAndResourceInBoth",
                  false,
                  {{"z-app.jar", kWhich}, {"a-lib.jar", kWhich}},
                  "",
                  "z-app.jar and a-lib.jar both hold com/example/Which.class (and 1 more): the launcher puts the "
                  "bundled archives on the class path sorted by name, so a-lib.jar's comes first although z-app.jar "
                  "was given first"},
        OrderCase{"ResourceOnly",
                  false,
                  {{"z-app.jar", {"logback.xml", "com/example/App.class"}},
                   {"a-lib.jar", {"logback.xml", "org/lib/Lib.class"}}},
                  "",
                  "z-app.jar and a-lib.jar both hold logback.xml: "},
        OrderCase{"OrderKept", false, {{"z-app.jar", kWhich}, {"a-lib.jar", kWhich}}, "files.ordered = 1\n", ""},
        OrderCase{"GivenInSortedOrder", false, {{"a-lib.jar", kWhich}, {"z-app.jar", kWhich}}, "", ""},
        OrderCase{"NothingShared",
                  false,
                  {{"z-app.jar", {"com/example/App.class"}}, {"a-lib.jar", {"org/lib/Lib.class"}}},
                  "",
                  ""},
        // Names nearly every archive has are no one's own.
        OrderCase{"OnlyCommonNames",
                  false,
                  {{"z-app.jar",
                    {"META-INF/MANIFEST.MF", "META-INF/LICENSE.txt", "META-INF/NOTICE", "module-info.class",
                     "META-INF/APP.SF"}},
                   {"a-lib.jar",
                    {"META-INF/MANIFEST.MF", "META-INF/LICENSE.txt", "META-INF/NOTICE", "module-info.class",
                     "META-INF/APP.SF"}}},
                  "",
                  ""},
        OrderCase{"ServiceFileCounts",
                  false,
                  {{"z-app.jar", {"META-INF/services/java.sql.Driver"}},
                   {"a-lib.jar", {"META-INF/services/java.sql.Driver"}}},
                  "",
                  "z-app.jar and a-lib.jar both hold META-INF/services/java.sql.Driver: "},
        // Every .jar goes before every .zip.
        OrderCase{"ZipGivenFirst",
                  false,
                  {{"app.zip", kWhich}, {"lib.jar", kWhich}},
                  "",
                  "app.zip and lib.jar both hold com/example/Which.class"},
        // A Windows folder sorts without letter case, a Linux one by bytes ('B' before 'a').
        OrderCase{"CaseOnWindows",
                  true,
                  {{"B-app.jar", kWhich}, {"a-lib.jar", kWhich}},
                  "",
                  "B-app.jar and a-lib.jar both hold"},
        OrderCase{"CaseOnLinux", false, {{"B-app.jar", kWhich}, {"a-lib.jar", kWhich}}, "", ""},
        // Three archives: one warning per pair that would resolve otherwise.
        OrderCase{"ThreeArchives",
                  false,
                  {{"m-app.jar", {"config.properties"}},
                   {"z-lib.jar", {"config.properties", "x.txt"}},
                   {"b-lib.jar", {"x.txt"}}},
                  "",
                  "z-lib.jar and b-lib.jar both hold x.txt: "},
        OrderCase{"ExplicitNames",
                  false,
                  {{"z-app.jar", kWhich}, {"a-lib.jar", kWhich}},
                  "files.names = z-app.jar;a-lib.jar\n",
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
