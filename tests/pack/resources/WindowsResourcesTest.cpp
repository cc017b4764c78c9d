// The builder's own Windows resources: the written manifest, the well-formedness check of a user's manifest and the
// packed version numbers.
#include <gtest/gtest.h>

#include "PackError.h"
#include "resources/Manifest.h"
#include "resources/VersionResource.h"

namespace {

// True when the check passes; on refusal it also requires the message to begin with the fixed
// prefix naming the file, since rfind at position 0 matches only a prefix.
bool wellFormed(const std::string& text) {
    try {
        pack::checkWellFormedXml(text, "own.manifest");
        return true;
    } catch (const pack::PackError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("manifest file 'own.manifest' is not well-formed XML: ", 0), 0u);
        return false;
    }
}

TEST(Manifest, WrittenManifestIsWellFormedAndCarriesTheLevel) {
    // Each of the three requested execution levels must appear in the written manifest as a quoted
    // level attribute.
    for (const char* level : {"asInvoker", "highestAvailable", "requireAdministrator"}) {
        std::string manifest = pack::defaultManifest(level);
        EXPECT_TRUE(wellFormed(manifest));
        EXPECT_NE(manifest.find(std::string("level=\"") + level + "\""), std::string::npos);
    }
}

TEST(Manifest, WellFormednessCheck) {
    // Accepted: a byte-order mark, an XML declaration, comments and CDATA. Refused: empty or
    // root-less text, unclosed or crossed tags, a second root, unquoted, missing or unterminated
    // attribute values, trailing text and an unclosed comment.
    const std::pair<const char*, bool> cases[] = {
        {"<a/>", true},
        {"\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- c --><a x=\"1\" y='2'><b>t</b><![CDATA[<]]></a>\n", true},
        {"", false},
        {"just text", false},
        {"<a>", false},
        {"<a></b>", false},
        {"<a><b></a></b>", false},
        {"<a/><b/>", false},
        {"<a x=1/>", false},
        {"<a x/>", false},
        {"<a x=\"1/>", false},
        {"<a/>text", false},
        {"<!-- open", false},
        {"<a", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(wellFormed(text), expected) << text;
}

// Each dotted part fills 16 bits with the first part highest, and missing parts are zero; "1.2"
// gives 0x0001000200000000.
TEST(VersionResource, NumbersArePackedAsFourSixteenBitParts) {
    EXPECT_EQ(pack::packedVersion("1"), 0x0001000000000000u);
    EXPECT_EQ(pack::packedVersion("1.2"), 0x0001000200000000u);
    EXPECT_EQ(pack::packedVersion("1.2.3.65535"), 0x000100020003FFFFu);
    EXPECT_EQ(pack::packedVersion(""), 0u);
}

}  // namespace
