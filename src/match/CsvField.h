#pragma once

#include <string>

// A text as one field of a CSV line: as it is, or quoted with its quotes
// doubled when it holds a comma or a quote. A type name is one word, but a
// word may hold either.
std::string csvField(const std::string &text);
