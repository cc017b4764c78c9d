// Included-file names that would leave the launcher temp directory, on both
// platforms: refused, while a plain name of the same length still works.
#include <gtest/gtest.h>

#include "BadInput.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A name as it reaches the launcher; "@" stands for the workspace's own path.
struct HostileName {
    const char* name;
    std::string linuxName;
    std::string windowsName;
};

class SecurityIncludedName : public ::testing::TestWithParam<std::tuple<Platform, HostileName>> {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>(std::get<0>(GetParam()));
        if (!scene->ready()) GTEST_SKIP() << "not built";
        writeFile(scene->ws.dir() / "data.bin", "payload");
    }
    bool windows() const { return std::get<0>(GetParam()) == Platform::Windows; }
    std::string hostileName() const {
        const HostileName& row = std::get<1>(GetParam());
        std::string name = windows() ? row.windowsName : row.linuxName;
        size_t at = name.find('@');
        if (at == std::string::npos) return name;
        std::string base = windows() ? windowsPath(scene->ws.dir()) : scene->ws.dir().string();
        return name.replace(at, 1, base);
    }
    // Packs the file under a harmless name of the same length and puts the
    // hostile one in its place, as a hand-made block would carry it.
    void packWithName(const std::string& name) {
        std::string placeholder = std::string(name.size() - 4, 'q') + ".jar";
        ASSERT_TRUE(scene->pack("files.names = " + placeholder + "\n", {(scene->ws.dir() / "data.bin").string()}));
        std::string bytes = readFile(scene->launcher);
        size_t at = bytes.find(placeholder);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(bytes.find(placeholder, at + 1), std::string::npos);
        writeFile(scene->launcher, bytes.replace(at, name.size(), name));
    }

    std::unique_ptr<Scene> scene;
};

// Refused with 1009 "11": nothing is written outside, and the directory made
// for the extraction is removed again.
TEST_P(SecurityIncludedName, NameLeavingTheTempDirectoryIsRefused) {
    std::string name = hostileName();
    packWithName(name);
    scene->remember();
    ProcessResult r = scene->start({});
    expectNoCrash(r);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Cannot prepare: 11"), std::string::npos) << r.err;
    EXPECT_FALSE(scene->record.exists());
    EXPECT_EQ(scene->newFiles(), std::vector<std::string>{});
}

// The same launcher with a plain name starts and extracts it.
TEST_P(SecurityIncludedName, PlainNameOfTheSameLengthStillWorks) {
    std::string name = std::string(hostileName().size() - 4, 'x') + ".bin";
    packWithName(name);
    ProcessResult r = scene->start({});
    expectNoCrash(r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    fs::path extraction = scene->ws.kept(scene->ws.hostPath(scene->record.property("zelto.tempDir")));
    EXPECT_EQ(readFile(extraction / name), "payload");
}

const HostileName kHostileNames[] = {
    {"ParentPart", "../escaped.jar", "..\\escaped.jar"},
    {"OtherSeparatorParentPart", "..\\escaped.jar", "../escaped.jar"},
    {"ParentPartBelowASubdirectory", "sub/../../escaped.jar", "sub\\..\\..\\escaped.jar"},
    {"ParentPartWithTrailingDots", ".../escaped.jar", "... \\escaped.jar"},
    {"AbsolutePath", "@/escaped.jar", "@\\escaped.jar"},
    {"DriveRelative", "C:escaped.jar", "C:escaped.jar"},
    {"StreamColon", "data.jar:stream", "data.jar:stream"},
    {"RootedPath", "/escaped.jar", "\\escaped.jar"},
};

INSTANTIATE_TEST_SUITE_P(Linux, SecurityIncludedName,
                         ::testing::Combine(::testing::Values(Platform::Linux), ::testing::ValuesIn(kHostileNames)),
                         caseName<HostileName>);
INSTANTIATE_TEST_SUITE_P(Windows, SecurityIncludedName,
                         ::testing::Combine(::testing::Values(Platform::Windows), ::testing::ValuesIn(kHostileNames)),
                         caseName<HostileName>);

}  // namespace
}  // namespace e2e
