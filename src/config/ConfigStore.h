// The two configuration stores filled from the launcher data block, and the
// accessors through which the rest of the launcher reads configuration.
#pragma once

#include <cstdint>
#include <string>

// Stores a table entry; a later entry under the same key replaces the earlier one.
void storeNarrowEntry(int32_t key, std::string value);
void storeWideEntry(int32_t key, std::u16string value);

// The key's text; an absent key gives the empty text.
std::string getConfigString(int32_t key);
// The key's text read as atoi reads it; an absent key gives 0.
int32_t getConfigInt(int32_t key);
// "r,g,b" packed as 0x00BBGGRR; fewer than three numbers give black (0).
uint32_t getConfigColor(int32_t key);

// Text conversions behind the accessors, usable on any text.
int32_t parseDecimalLikeAtoi(const std::string& text);
uint32_t parseColor(const std::string& text);
