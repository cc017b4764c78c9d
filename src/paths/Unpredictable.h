// Numbers nobody can guess, for the names of files and directories that another process or user must not be able
// to make first.
#pragma once

#include <cstdint>
#include <string>

uint64_t unpredictableNumber();
// `length` letters and digits (lower case) drawn from unpredictable numbers.
std::string unpredictableLetters(int length);
