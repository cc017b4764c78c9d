// Every number the launcher and the builder must agree on, by name: the
// configuration keys (with the builder's readable names), the configured
// messages and their detail codes, the data block's magic, and the places in
// PE and ELF files where the block's start is found. Header only, so the
// builder uses it without linking the launcher.
#pragma once

#include <cstdint>

namespace key {

// Main's leading arguments.
constexpr int32_t kMainPath1Enabled = 102;
constexpr int32_t kMainPath1 = 103;
constexpr int32_t kMainPath2Enabled = 104;
constexpr int32_t kMainPath2 = 105;
constexpr int32_t kMainFlag = 106;
// Application type: 1 windowed GUI, 5 keeps message boxes, any other value is quiet.
constexpr int32_t kAppType = 107;
constexpr int32_t kMainClass = 122;
constexpr int32_t kAppArguments = 124;
// The application's name for monitoring tools (jps, jcmd); empty: its main class.
constexpr int32_t kAppId = 20100;

// Java VM.
constexpr int32_t kClassPath = 121;
constexpr int32_t kVmOptions = 123;
constexpr int32_t kVmJSwitches = 125;
constexpr int32_t kJavaVersionMin = 126;
constexpr int32_t kJavaVersionMax = 127;
constexpr int32_t kJvmSearch = 128;
constexpr int32_t kJavaPrerelease = 130;
constexpr int32_t kJavaRequireJdk = 131;
constexpr int32_t kJvmType = 152;
// The maximum heap as a share of the memory the process may use (1-100), kept at or above the floor and at or below
// the ceiling (both in MB); the resulting -Xmx comes before every configured option, so an explicit -Xmx wins.
constexpr int32_t kVmHeapPercent = 20103;
constexpr int32_t kVmHeapFloor = 20104;
constexpr int32_t kVmHeapCeiling = 20105;

// Start-up.
constexpr int32_t kWorkingDirectory = 146;
constexpr int32_t kSwitchesQuiet = 154;
constexpr int32_t kSwitchesConsole = 156;
constexpr int32_t kFlavour = 2001;
constexpr int32_t kIncludedFileCount = 2002;
constexpr int32_t kIncludedFileNames = 2003;
// 1: the included files are extracted once into this user's cache and used from there by later starts.
constexpr int32_t kPayloadCache = 20101;
// The included files' content hash (64 lower-case hex digits), written by the builder with kPayloadCache.
constexpr int32_t kPayloadHash = 20102;
// 1: the launcher keeps a start-up archive (class data) per user and runtime where the class path is stable, and
// later starts map it.
constexpr int32_t kStartupCache = 20110;
// 1: the included archives go on the class path in the order of their names (key 2003), the order the builder was
// given; 0 or absent: in the order their folder lists them (sorted by name).
constexpr int32_t kFilesOrdered = 20106;
constexpr int32_t kInstallationDirectory = 10003;
constexpr int32_t kNativeLibraryPath = 10004;
constexpr int32_t kSingleInstance = 10005;

// Splash screen.
constexpr int32_t kSplashTitle = 101;
constexpr int32_t kSplashEnabled = 108;
constexpr int32_t kSplashWidth = 141;
constexpr int32_t kSplashHeight = 142;
constexpr int32_t kSplashAutoOff = 145;
constexpr int32_t kSplashTopmost = 147;
constexpr int32_t kSplashStatusX = 10109;
constexpr int32_t kSplashStatusY = 10110;
constexpr int32_t kSplashStatusText = 10111;
constexpr int32_t kSplashStatusFont = 10112;
constexpr int32_t kSplashStatusSize = 10113;
constexpr int32_t kSplashStatusColor = 10114;
constexpr int32_t kSplashStatusWeight = 10115;
constexpr int32_t kSplashVersionX = 10116;
constexpr int32_t kSplashVersionY = 10117;
constexpr int32_t kSplashVersionText = 10118;
constexpr int32_t kSplashVersionFont = 10119;
constexpr int32_t kSplashVersionSize = 10120;
constexpr int32_t kSplashVersionColor = 10121;
constexpr int32_t kSplashVersionWeight = 10122;
constexpr int32_t kSplashLibrary = 10123;

// The caption of every message box.
constexpr int32_t kMessageCaption = 1000;

}  // namespace key

// Values of key::kAppType the launcher tells apart.
namespace app_type {
constexpr int32_t kWindowedGui = 1;
constexpr int32_t kKeepsMessageBoxes = 5;
}  // namespace app_type

// Configured messages: each id is also the key of its text.
namespace message {

constexpr int32_t kJavaFailed = 1005;            // the VM, main or a VM library failed
constexpr int32_t kRequiredEntryMissing = 1006;  // detail: the class path entry
constexpr int32_t kUnclosedQuote = 1007;
constexpr int32_t kUndefinedVariable = 1008;  // detail: the variable's name
constexpr int32_t kInternalError = 1009;      // detail: one of the codes below
constexpr int32_t kMainClassNotFound = 1010;
constexpr int32_t kMainMethodNotFound = 1011;
constexpr int32_t kNoTempDirectory = 1015;
constexpr int32_t kNoSuitableJava = 1016;  // detail: kBits64
constexpr int32_t kLibraryFailedOnPath = 1019;
constexpr int32_t kLibraryFailedElsewhere = 1021;

// Detail texts of kInternalError, and of kNoSuitableJava.
namespace detail {
constexpr const char* kTempDirectory = "7";
constexpr const char* kIncludedFile = "11";
constexpr const char* kFirstRunClass = "14";
constexpr const char* kFirstRunMethod = "15";
constexpr const char* kExtraction = "16";
constexpr const char* kUnpackProcess = "20";
constexpr const char* kHandOverFileCreate = "21";
constexpr const char* kHandOverFileWrite = "22";
constexpr const char* kBits64 = "64";
}  // namespace detail

}  // namespace message

// The built-in texts, shown as they are (no configured message stands in for them).
namespace fixed_text {
// A launcher whose data block cannot be read ends with one of these.
inline constexpr char kCannotOpenExecutable[] =
    "Error opening media file. Please move this file to an ascii-only path like c:\\";
inline constexpr char kBadMagic[] = "Internal Error: magic";
inline constexpr char kReadLong[] = "Internal Error: readLong";
inline constexpr char kReadInt[] = "Internal Error: readInt";
inline constexpr char kReadShort[] = "Internal Error: readShort";
inline constexpr char kReadString[] = "Internal Error: readString";
inline constexpr char kReadWideString[] = "Internal Error: readWString";
// The box shown, even in quiet mode, when "-c" finds no console.
inline constexpr char kNoConsole[] = "Error: Could not allocate console.";
inline constexpr char kNoConsoleCaption[] = "tarvelkin";
// A start that cannot hand its arguments to the running instance ends with one of these, followed by
// kNothingHandedOver; the first is completed with the two byte counts.
inline constexpr char kHandOverTooLong[] = "The command line is too long to hand over to the running application (";
inline constexpr char kHandOverTooLongMiddle[] = " bytes to write, at most ";
inline constexpr char kHandOverTooLongEnd[] = ").";
inline constexpr char kHandOverNoDirectory[] =
    "There is no private directory through which to hand the arguments over to the running application.";
inline constexpr char kHandOverNotTaken[] = "The running application did not take the arguments within 10 seconds.";
inline constexpr char kNothingHandedOver[] = " Nothing was handed over.";
}  // namespace fixed_text

// The launcher data block.
namespace block {
// Its first four bytes, read as a little-endian number.
constexpr uint32_t kMagic = 0xE8E413D5;
}  // namespace block

// Where a PE file says its sections end.
namespace pe {
constexpr int64_t kHeaderOffsetField = 60;   // e_lfanew: file offset of the "PE\0\0" signature
constexpr uint32_t kSignature = 0x00004550;  // "PE\0\0"
constexpr int64_t kSectionCountField = 6;    // from the signature: NumberOfSections (2 bytes)
constexpr int64_t kOptionalSizeField = 20;   // from the signature: SizeOfOptionalHeader (2 bytes)
constexpr int64_t kOptionalHeader = 24;      // from the signature: the optional header
constexpr int64_t kSectionHeaderSize = 40;
constexpr int64_t kRawSizeField = 16;    // in a section header: SizeOfRawData (4 bytes)
constexpr int64_t kRawOffsetField = 20;  // in a section header: PointerToRawData (4 bytes)
}  // namespace pe

// Where a 64-bit ELF file says its headers and sections are.
namespace elf {
constexpr int32_t kMagic = 0x464C457F;  // "\x7f" "ELF", read little-endian
constexpr int64_t kClassField = 4;      // EI_CLASS (1 byte)
constexpr int64_t kClass64 = 2;
constexpr int64_t kDataField = 5;  // EI_DATA (1 byte)
constexpr int64_t kLittleEndian = 1;
constexpr int64_t kHeaderSize = 64;
constexpr int64_t kProgramHeadersField = 32;    // e_phoff (8 bytes)
constexpr int64_t kSectionHeadersField = 40;    // e_shoff (8 bytes)
constexpr int64_t kProgramEntrySizeField = 54;  // e_phentsize (2 bytes)
constexpr int64_t kProgramCountField = 56;      // e_phnum (2 bytes)
constexpr int64_t kSectionEntrySizeField = 58;  // e_shentsize (2 bytes)
constexpr int64_t kSectionCountField = 60;      // e_shnum (2 bytes)
constexpr int64_t kSectionNamesField = 62;      // e_shstrndx (2 bytes)
constexpr int64_t kSectionTypeField = 4;        // in a section header: sh_type (4 bytes)
constexpr int32_t kSectionWithoutData = 8;      // SHT_NOBITS
constexpr int64_t kSectionOffsetField = 24;     // in a section header: sh_offset (8 bytes)
constexpr int64_t kSectionSizeField = 32;       // in a section header: sh_size (8 bytes)
constexpr int64_t kSectionHeaderMinSize = 40;   // through sh_size
}  // namespace elf

// The BMP file of the splash: the builder checks it, the Linux launcher decodes it.
namespace bmp {
constexpr uint32_t kMagic = 0x4D42;          // "BM", read little-endian
constexpr uint32_t kPixelOffsetField = 10;   // bfOffBits (4 bytes)
constexpr uint32_t kFileHeaderSize = 14;     // BITMAPFILEHEADER; the info header follows
constexpr uint32_t kHeaderSizeField = 14;    // the info header's own size (4 bytes)
constexpr uint32_t kCoreHeaderSize = 12;     // BITMAPCOREHEADER
constexpr uint32_t kCoreWidthField = 18;     // bcWidth (2 bytes)
constexpr uint32_t kCoreHeightField = 20;    // bcHeight (2 bytes)
constexpr uint32_t kCoreBitCountField = 24;  // bcBitCount (2 bytes)
constexpr uint32_t kInfoHeaderSize = 40;     // BITMAPINFOHEADER; longer headers start the same way
constexpr uint32_t kWidthField = 18;         // biWidth (4 bytes)
constexpr uint32_t kHeightField = 22;        // biHeight (4 bytes)
constexpr uint32_t kBitCountField = 28;      // biBitCount (2 bytes)
constexpr uint32_t kCompressionField = 30;   // biCompression (4 bytes)
constexpr uint32_t kImageSizeField = 34;     // biSizeImage (4 bytes)
constexpr uint32_t kColoursUsedField = 46;   // biClrUsed (4 bytes)
constexpr uint32_t kMasksField = 54;         // three 4-byte colour masks after a BITMAPINFOHEADER
constexpr uint32_t kBitFields = 3;           // BI_BITFIELDS
}  // namespace bmp

// The resources the builder adds to a launcher: Windows resources in a PE
// file, the same numbers in an ELF file's resource section.
namespace resource {
constexpr uint32_t kBitmapType = 2;                          // RT_BITMAP
constexpr uint32_t kDataType = 10;                           // RT_RCDATA
constexpr uint32_t kSplashId = 10000;                        // the splash bitmap and the splash image
inline constexpr char kSplashIconName[] = "ID_SPLASH_ICON";  // the splash window's icon group
inline constexpr char kElfSectionName[] = ".zelto.res";
inline constexpr char kElfTableMagic[] = "ZRS1";
}  // namespace resource
