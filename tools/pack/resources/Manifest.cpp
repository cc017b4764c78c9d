/*
 * Produces the default Windows application manifest as one concatenated string, and checks other
 * manifests with a small one-pass scanner. XmlCheck walks the text with a single cursor and a
 * stack of open element names. It skips processing instructions, comments, CDATA and declarations
 * by searching for their terminators, and matches each end tag against the top of the stack. It
 * checks structure only: entity references, attribute value contents and name characters beyond
 * the delimiters are not examined.
 */
#include "resources/Manifest.h"

#include <cstdint>
#include <vector>

#include "PackError.h"

namespace pack {

std::string defaultManifest(const std::string& executionLevel) {
    // Lines end in CRLF; the level is placed between the quotes of the level attribute as given.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
           "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
           "    <security>\r\n"
           "      <requestedPrivileges>\r\n"
           "        <requestedExecutionLevel level=\"" +
           executionLevel +
           "\" uiAccess=\"false\"/>\r\n"
           "      </requestedPrivileges>\r\n"
           "    </security>\r\n"
           "  </trustInfo>\r\n"
           "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\r\n"
           "    <application>\r\n"
           "      <supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>\r\n"  // Vista
           "      <supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>\r\n"  // 7
           "      <supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>\r\n"  // 8
           "      <supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\r\n"  // 8.1
           "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\r\n"  // 10 and 11
           "    </application>\r\n"
           "  </compatibility>\r\n"
           "  <dependency>\r\n"
           "    <dependentAssembly>\r\n"
           "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
           "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\r\n"
           "    </dependentAssembly>\r\n"
           "  </dependency>\r\n"
           "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
           "    <windowsSettings>\r\n"
           "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\r\n"
           "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
           "PerMonitorV2,PerMonitor</dpiAwareness>\r\n"
           "      <longPathAware "
           "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>\r\n"
           "    </windowsSettings>\r\n"
           "  </application>\r\n"
           "</assembly>\r\n";
}

namespace {

class XmlCheck {
public:
    XmlCheck(const std::string& text, const std::string& path) : text_(text), path_(path) {}

    void run() {
        // A UTF-8 byte order mark at the very start is skipped rather than treated as text outside
        // the root.
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) at_ = 3;
        int roots = 0;
        while (at_ < text_.size()) {
            if (text_[at_] != '<') {
                if (open_.empty() && !isSpace(text_[at_])) fail("text outside the root element");
                ++at_;
            } else if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<![CDATA[")) {
                if (open_.empty()) fail("character data outside the root element");
                skipPast("]]>");
            } else if (startsWith("<!")) {
                if (roots > 0) fail("a declaration after the root element");
                skipPast(">");
            } else if (startsWith("</")) {
                closeTag();
            } else {
                // roots++ > 0 is false only for the first top-level element, so "<a/><b/>" fails
                // on b. A self-closing root counts as a root without ever being pushed.
                if (open_.empty() && roots++ > 0) fail("a second root element");
                openTag();
            }
        }
        if (roots == 0) fail("no root element");
        if (!open_.empty()) fail("<" + open_.back() + "> is not closed");
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // Any character except tag delimiters, quotes and whitespace is accepted in a name.
    static bool isNameChar(char c) {
        return c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && !isSpace(c);
    }
    bool startsWith(const char* prefix) const {
        return text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0;
    }
    [[noreturn]] void fail(const std::string& why) const {
        // The reported byte is the cursor's position when the problem is found, not necessarily
        // where the construct began.
        throw PackError("manifest file '" + path_ + "' is not well-formed XML: " + why + " (at byte " +
                        std::to_string(at_) + ")");
    }
    void skipPast(const std::string& end) {
        size_t found = text_.find(end, at_);
        if (found == std::string::npos) fail("'" + end + "' is missing");
        at_ = found + end.size();
    }
    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    }
    std::string name() {
        size_t start = at_;
        while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
        if (at_ == start) fail("a name is missing");
        return text_.substr(start, at_ - start);
    }
    void attribute() {
        name();
        skipSpace();
        if (at_ >= text_.size() || text_[at_] != '=') fail("an attribute without '='");
        ++at_;
        skipSpace();
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) fail("an attribute value without quotes");
        // The value ends at the next occurrence of the quote it opened with, so single quotes may
        // appear inside a double-quoted value.
        size_t end = text_.find(text_[at_], at_ + 1);
        if (end == std::string::npos) fail("an attribute value is not closed");
        at_ = end + 1;
    }
    // Called with the cursor on "<". A self-closing element returns without touching the stack,
    // while ">" pushes the name for closeTag to match.
    void openTag() {
        ++at_;
        std::string tag = name();
        for (;;) {
            skipSpace();
            if (at_ >= text_.size()) fail("<" + tag + "> is cut off");
            if (startsWith("/>")) {
                at_ += 2;
                return;
            }
            if (text_[at_] == '>') {
                ++at_;
                open_.push_back(tag);
                return;
            }
            attribute();
        }
    }
    // For "<a><b></a>", the name read is a while the top of the stack is b, so the mismatch is
    // reported.
    void closeTag() {
        at_ += 2;
        std::string tag = name();
        skipSpace();
        if (at_ >= text_.size() || text_[at_] != '>') fail("</" + tag + " is not closed");
        if (open_.empty() || open_.back() != tag) fail("</" + tag + "> does not match the open element");
        open_.pop_back();
        ++at_;
    }

    // References to the caller's strings; checkWellFormedXml keeps them alive for the whole of
    // run().
    const std::string& text_;
    const std::string& path_;
    size_t at_ = 0;
    // Names of the elements currently open, innermost last.
    std::vector<std::string> open_;
};

}  // namespace

void checkWellFormedXml(const std::string& text, const std::string& path) { XmlCheck(text, path).run(); }

}  // namespace pack
