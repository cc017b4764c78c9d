// The configured VM options as the VM will read them: separate-value forms joined, class-path options refused,
// options the VM ignores warned about; everything else stays as written.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "BlockParser.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"

namespace {

using pack_test::TempDir;

struct OptionCase {
    const char* options;   // the value of vm.options
    const char* stored;    // key 123 as packed
    const char* messages;  // what zelto-pack prints
};

// Each case packs a minimal ELF template with a one-line `app.conf` in a separate process, then
// checks three things: exit 0, the exact messages, and key 123. For example, `--add-opens
// java.desktop/sun.awt=ALL-UNNAMED -Xmx64m` is stored as
// `--add-opens=java.desktop/sun.awt=ALL-UNNAMED -Xmx64m` with one note. The note shows `/opt/my
// mods` unquoted, while the stored text keeps the quotes and drops the doubled space.
TEST(VmOptionChecks, OptionsAreStoredInTheFormTheVmReads) {
    const OptionCase cases[] = {
        {"-Xmx512m -Dx=\"a b\"", "-Xmx512m -Dx=\"a b\"", ""},
        {"--add-opens java.desktop/sun.awt=ALL-UNNAMED -Xmx64m", "--add-opens=java.desktop/sun.awt=ALL-UNNAMED -Xmx64m",
         "zelto-pack: note: app.conf:1: vm.options: '--add-opens java.desktop/sun.awt=ALL-UNNAMED' joined into "
         "'--add-opens=java.desktop/sun.awt=ALL-UNNAMED', the form the VM reads\n"},
        {"--module-path  \"/opt/my mods\" --add-modules m", "--module-path=\"/opt/my mods\" --add-modules=m",
         "zelto-pack: note: app.conf:1: vm.options: '--module-path /opt/my mods' joined into "
         "'--module-path=/opt/my mods', the form the VM reads\n"
         "zelto-pack: note: app.conf:1: vm.options: '--add-modules m' joined into '--add-modules=m', the form the VM "
         "reads\n"},
        {"--add-exports=a/b=c", "--add-exports=a/b=c", ""},
        {"-Xbogus -ea --add-reads", "-Xbogus -ea --add-reads",
         "zelto-pack: warning: app.conf:1: vm.options: '-Xbogus' is not an option a Java VM reads; the VM ignores "
         "it\n"
         "zelto-pack: warning: app.conf:1: vm.options: '--add-reads' is not an option a Java VM reads; the VM "
         "ignores it\n"},
        // Left as written; the relative include and the variable get the warnings of their own tests.
        {"-include-options ${ZELTO_EXEDIR}my.vmoptions \"-classpath/a extra\" ${ZELTO_JVM_HOME}",
         "-include-options ${ZELTO_EXEDIR}my.vmoptions \"-classpath/a extra\" ${ZELTO_JVM_HOME}", ""},
    };
    for (const OptionCase& c : cases) {
        // A fresh directory per case keeps one case's `out` file from being read by the next.
        TempDir dir;
        pack_test::writeBytes(dir.file("launcher"), pack_test::simpleElf());
        pack_test::writeBytes(dir.file("app.conf"), std::string("vm.options = ") + c.options + "\n");
        pack_test::ProcessResult result = pack_test::runPackProcess(
            {"--template", "launcher", "--config", "app.conf", "--out", "out"}, dir.path().string());
        // `ASSERT_EQ` inside the loop ends the whole test on a failed run, because there is no
        // image worth reading after a failed run.
        ASSERT_EQ(result.exitCode, 0) << c.options << ": " << result.standardError;
        EXPECT_EQ(result.standardError, c.messages) << c.options;
        std::string image = pack_test::readBytes(dir.file("out"));
        // The block is parsed starting after the template's own bytes. `at(123)` throws if the key
        // was never stored, and gtest reports the throw as a failure.
        EXPECT_EQ(pack_test::parseBlock(image, pack_test::simpleElf().size()).narrow.at(123), c.stored) << c.options;
    }
}

// Refusals are driven through `--set`, so the message names that origin rather than a config file
// line. The joined form `--class-path=a.jar` is refused as well as the separate forms. Each case
// must exit 1, print the origin and the expected fragment, and write no output.
TEST(VmOptionChecks, ClassPathOptionsAndUnclosedQuotesAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"-cp lib/a.jar", "'-cp' cannot be a VM option: the launcher composes the class path itself"},
        {"-Xmx1g -classpath a.jar", "'-classpath' cannot be a VM option"},
        {"-jar app.jar", "'-jar' cannot be a VM option"},
        {"--class-path=a.jar", "'--class-path=a.jar' cannot be a VM option"},
        {"-Dx=\"open", "a quotation mark is never closed"},
    };
    for (const auto& [options, expected] : cases) {
        TempDir dir;
        pack_test::writeBytes(dir.file("launcher"), pack_test::simpleElf());
        pack_test::ProcessResult result = pack_test::runPackProcess(
            {"--template", "launcher", "--set", std::string("vm.options=") + options, "--out", "out"},
            dir.path().string());
        EXPECT_EQ(result.exitCode, 1) << options;
        EXPECT_NE(result.standardError.find(std::string("zelto-pack: --set vm.options: ")), std::string::npos)
            << result.standardError;
        EXPECT_NE(result.standardError.find(expected), std::string::npos) << result.standardError;
        // A refused option must leave no partly written output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << options;
    }
}

}  // namespace
