// Code signing comes after packing: a packed launcher signed with osslsigncode and a throwaway certificate verifies,
// still starts and reads its block; a changed block breaks the signature, and a signed template is refused.
#include <gtest/gtest.h>

#include "Harness.h"

namespace e2e {
namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Signing has to come after packing. The launcher is packed unsigned, then signed, verified, run
// and inspected. Using it again as a template is refused, and one altered byte breaks
// verification.
TEST(SigningOnWindows, SignAfterPackingVerifiesRunsAndKeepsTheBlockReadable) {
    Workspace ws(Platform::Windows);
    // The test skips when no Windows launcher template was built, since there is nothing to pack
    // or sign.
    if (ws.templatePath().empty()) GTEST_SKIP() << "Windows build missing";
    std::string dir = ws.dir().string();
    // openssl makes a self-signed certificate valid for two days, marked for code signing. The key
    // is unencrypted because of -nodes, so osslsigncode can use it without a passphrase prompt.
    ProcessResult certificate = runProcess(
        {"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Zelto Test",
         "-addext", "extendedKeyUsage=codeSigning", "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"},
        {});
    ASSERT_EQ(certificate.exitCode, 0) << certificate.err;
    std::string launcher = ws.launcherName("app"), signedLauncher = dir + "/signed.exe";
    // The packed main class x.Y is looked for three more times: in the fake VM's record, in the
    // inspect listing and in the raw bytes.
    ASSERT_EQ(ws.pack(ws.runtimeConfig() + "app.type = 2\nmain.class = x.Y\n", launcher).exitCode, 0);
    ProcessResult signing = runProcess({"/usr/bin/osslsigncode", "sign", "-certs", dir + "/cert.pem", "-key",
                                        dir + "/key.pem", "-n", "Zelto Test", "-in", launcher, "-out", signedLauncher},
                                       {});
    ASSERT_EQ(signing.exitCode, 0) << signing.out << signing.err;

    // The certificate is self-signed, so it is given as its own CA for verification.
    ProcessResult verified =
        runProcess({"/usr/bin/osslsigncode", "verify", "-CAfile", dir + "/cert.pem", "-in", signedLauncher}, {});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;

    // The record line shows the packed main class reaching the fake VM. So the launcher still
    // found and read its block in the signed file.
    ProcessResult started = ws.run(signedLauncher, {}, {{"ZELTO_FAKEJVM_LOG", windowsPath(ws.dir() / "record.txt")}});
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_NE(readFile(ws.dir() / "record.txt").find("main arg 1: x.Y\n"), std::string::npos);

    // The packing tool comes from ZELTO_PACK when that is set and non-empty, and from the build's
    // default otherwise.
    std::string pack = envOr("ZELTO_PACK", ZELTO_PACK_DEFAULT);
    ProcessResult inspected = runProcess({pack, "--inspect", signedLauncher}, {});
    EXPECT_EQ(inspected.exitCode, 0) << inspected.err;
    // Inspect must still list the packed main.class entry and also report the signature.
    EXPECT_NE(inspected.out.find("\n  122 main.class = x.Y\n"), std::string::npos) << inspected.out;
    EXPECT_NE(inspected.out.find("\nsigned: "), std::string::npos) << inspected.out;

    ProcessResult repacked =
        runProcess({pack, "--template", signedLauncher, "--out", dir + "/again.exe", "--no-runtime"}, {});
    // A signed file given as the template makes packing exit with 1 and this message on stderr.
    EXPECT_EQ(repacked.exitCode, 1);
    EXPECT_NE(repacked.err.find("is signed: pack an unsigned template, then sign the packed launcher"),
              std::string::npos)
        << repacked.err;

    // The signature covers the block: one changed byte in it fails verification.
    std::string bytes = readFile(signedLauncher);
    // The first occurrence of x.Y is the byte that gets changed.
    size_t at = bytes.find("x.Y");
    ASSERT_NE(at, std::string::npos);
    // Writing 'z' over its first byte turns x.Y into z.Y, a change of one byte.
    bytes[at] = 'z';
    writeFile(dir + "/changed.exe", bytes);
    ProcessResult changed =
        runProcess({"/usr/bin/osslsigncode", "verify", "-CAfile", dir + "/cert.pem", "-in", dir + "/changed.exe"}, {});
    // Any nonzero exit from verify counts as the signature failing.
    EXPECT_NE(changed.exitCode, 0) << changed.out;
}

}  // namespace
}  // namespace e2e
