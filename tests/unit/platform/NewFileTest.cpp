/*
 * Tests platform::writeNewFile, which gives a file its contents only when no file yet has that
 * name, and reports Written or NotCreated together with an error code. The checks are: the bytes
 * arrive exactly, an existing file stays untouched, a missing directory leaves nothing behind, and
 * a reader that races the writer never gets a partial file. On POSIX, inotify also shows that the
 * name appears by one create or rename event, with no writes seen under it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "platform/Platform.h"
#include "platform/PlatformFile.h"

#ifndef _WIN32
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::NewFileResult;

// The separator tells the platforms apart, which decides whether a Windows or a POSIX error code
// is expected.
const bool kWindows = platform::kPathSeparator == '\\';

class NewFile : public ::testing::Test {
protected:
    // Lists every name in the directory, so a test can tell that no extra or temporary file was
    // left beside the target.
    std::set<std::string> filesLeft() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename().string());
        return names;
    }

    testing_support::TempDir dir;
};

TEST_F(NewFile, IsCreatedWithExactlyTheBytesAndNothingBeside) {
    uint32_t error = 0;
    // The length 8 is given explicitly because the literal holds NULs, and construction from the
    // bare literal would stop at the first one.
    std::string bytes("a\0 \0b\0\n\0", 8);
    EXPECT_EQ(platform::writeNewFile(dir.file("zto_p1.tmp"), bytes, error), NewFileResult::Written);
    EXPECT_EQ(testing_support::readBytes(dir.file("zto_p1.tmp")), bytes);
    EXPECT_EQ(filesLeft(), std::set<std::string>{"zto_p1.tmp"});
}

TEST_F(NewFile, AnExistingFileIsLeftAsItIs) {
    testing_support::writeBytes(dir.file("zto_p1.tmp"), "earlier");
    uint32_t error = 0;
    EXPECT_EQ(platform::writeNewFile(dir.file("zto_p1.tmp"), "later", error), NewFileResult::NotCreated);
    EXPECT_EQ(error, kWindows ? 80u : 17u);  // ERROR_FILE_EXISTS, EEXIST
    EXPECT_EQ(testing_support::readBytes(dir.file("zto_p1.tmp")), "earlier");
    EXPECT_EQ(filesLeft(), std::set<std::string>{"zto_p1.tmp"});
}

TEST_F(NewFile, AMissingDirectoryCreatesNothing) {
    uint32_t error = 0;
    std::string path = (dir.path() / "missing" / "zto_p1.tmp").string();
    EXPECT_EQ(platform::writeNewFile(path, "text", error), NewFileResult::NotCreated);
    EXPECT_NE(error, 0u);
    EXPECT_TRUE(filesLeft().empty());
}

// A reader that takes the file the moment it can open it, as the running
// instance's Java side does with a hand-over, finds it whole every time.
TEST_F(NewFile, AReaderNeverSeesItInPart) {
    constexpr int kRounds = 100;
    const std::string path = dir.file("zto_p1.tmp");
    const std::string bytes(1 << 20, 'x');  // long to write: a reader let in too early sees a part
    std::atomic<bool> done{false};
    std::vector<std::string> seen;
    // The reader loops until done, taking each file as soon as it opens, then reading it whole,
    // removing it and recording what it read.
    std::thread reader([&] {
        while (!done) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) continue;
            std::string content;
            char buffer[8192];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
            std::fclose(file);
            std::remove(path.c_str());
            seen.push_back(content);
        }
    });
    int written = 0;
    for (uint32_t error = 0; written < kRounds; ++written) {
        // A failed write ends the rounds early, which the check that written equals kRounds then
        // reports.
        if (platform::writeNewFile(path, bytes, error) != NewFileResult::Written) break;
        while (fs::exists(path)) std::this_thread::yield();  // taken
    }
    done = true;
    reader.join();
    EXPECT_EQ(written, kRounds);
    int torn = 0;
    for (const std::string& content : seen) torn += content != bytes;
    EXPECT_EQ(torn, 0) << "of " << seen.size() << " files read";
    // join makes the reader's writes to seen visible here; one entry per round means each file was
    // taken exactly once.
    EXPECT_EQ(seen.size(), static_cast<size_t>(written));
}

#ifndef _WIN32
// What happened under `name` in the directory, as inotify saw it: the event masks in order.
std::vector<uint32_t> eventsNaming(int watch, const std::string& name) {
    std::vector<uint32_t> masks;
    // The buffer is aligned for inotify_event because its records are read in place through the
    // cast below.
    alignas(inotify_event) char buffer[16384];
    // The descriptor is non-blocking, so read returns -1 once the queue is drained, and that ends
    // the loop.
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->len > 0 && name == event->name) masks.push_back(event->mask);
            // Each record is the fixed header followed by len bytes of name, so the next record
            // starts after both.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return masks;
}

// Where nothing keeps readers out, the name must come only to a whole file: no
// file is ever written while it has the name.
TEST_F(NewFile, TheNameComesOnlyToAWholeFile) {
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch covers both ways a name can appear (create or rename into the directory) and both
    // signs of writing (modify and close after write).
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE), 0);
    uint32_t error = 0;
    EXPECT_EQ(platform::writeNewFile(dir.file("zto_p1.tmp"), "whole", error), NewFileResult::Written);
    std::vector<uint32_t> masks = eventsNaming(watch, "zto_p1.tmp");
    close(watch);
    // A single create or moved-to event, with no modify or close-write under this name, means the
    // content never changed while the file had it.
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_TRUE(masks[0] == IN_CREATE || masks[0] == IN_MOVED_TO) << std::hex << masks[0];
    EXPECT_EQ(testing_support::readBytes(dir.file("zto_p1.tmp")), "whole");
}
#endif

}  // namespace
