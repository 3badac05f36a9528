#pragma once

#include <cstdint>
#include <string>

// How well a commander plays: None leaves the side to its pieces alone, as a
// side without a commander has always played.
enum class Strength : uint8_t {
	None,
	Easy,
	Normal,
	Hard
};

// Reads "none", "easy", "normal" or "hard"; false for any other word.
bool parseStrength(const std::string &word, Strength &strength);
const char *strengthName(Strength strength);
