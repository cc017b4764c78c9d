/*
 * Keeps configuration entries in two maps in the run state, keyed by number: one for narrow text
 * and one for UTF-16 text. Storing under a key overwrites what was there. Reads go through
 * getConfigString, which gives the empty text for an absent key, and the integer and colour
 * readers parse that text, so an absent key reads as 0 or as black.
 */
#include "config/ConfigStore.h"

#include <climits>
#include <map>

#include "state/RunState.h"

namespace {

std::map<int32_t, std::string>& narrowStore() { return runState().narrowStore; }

std::map<int32_t, std::u16string>& wideStore() { return runState().wideStore; }

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void storeNarrowEntry(int32_t key, std::string value) { narrowStore()[key] = std::move(value); }

void storeWideEntry(int32_t key, std::u16string value) { wideStore()[key] = std::move(value); }

std::string getConfigString(int32_t key) {
    auto found = narrowStore().find(key);
    return found == narrowStore().end() ? std::string() : found->second;
}

int32_t getConfigInt(int32_t key) { return parseDecimalLikeAtoi(getConfigString(key)); }

uint32_t getConfigColor(int32_t key) { return parseColor(getConfigString(key)); }

// Values beyond the 32-bit range saturate, as the Windows runtime's atoi does.
int32_t parseDecimalLikeAtoi(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    // A sign is taken only directly after the blanks, so " -5" gives -5 while "- 5" reads no
    // digits and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps the int64 from overflowing on a digit run of any length and
        // still lets "-2147483648" reach INT_MIN exactly; "99999999999" stops at 2147483648 and
        // then clamps to INT_MAX.
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int32_t>(value);
}

// Comma-separated pieces as strtok finds them: empty fields are skipped.
uint32_t parseColor(const std::string& text) {
    int32_t parts[3];
    int found = 0;
    size_t start = 0;
    while (found < 3 && start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        // Empty fields are passed over, so ",,10,,20,30" gives 10, 20, 30; once three are found,
        // later fields are not read.
        if (end > start) parts[found++] = parseDecimalLikeAtoi(text.substr(start, end - start));
        start = end + 1;
    }
    if (found < 3) return 0;
    // Only the low byte of each number counts: "255,128,0" gives 0x000080FF, and "300,0,-1" gives
    // 0x00FF002C.
    return (parts[0] & 0xFFu) | ((parts[1] & 0xFFu) << 8) | ((parts[2] & 0xFFu) << 16);
}
