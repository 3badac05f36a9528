#pragma once

#include <cstdint>
#include <string>

// Reads a whole number written as plain decimal digits, from 0 to highest:
// no sign, no blank, no fraction. Command lines and replay files take their
// numbers this way, since a typo read as another number would mislead.
bool parseDecimal(const std::string &text, uint64_t highest, uint64_t &out);
