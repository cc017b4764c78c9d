/*
 * Splits a ';'-separated list into its non-empty pieces, in order.
 */
#include "text/TextList.h"

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        // Empty pieces from leading, trailing or doubled separators are skipped, so ';a;;b;'
        // yields 'a' and 'b'.
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
