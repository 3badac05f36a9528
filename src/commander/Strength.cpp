/*
 * Converts strengths to words and back. Parsing compares against strengthName's own output, so
 * both directions share one spelling.
 */
#include "commander/Strength.h"

bool parseStrength(const std::string &word, Strength &strength)
{
	for(Strength candidate : {Strength::None, Strength::Easy, Strength::Normal, Strength::Hard})
		if(word == strengthName(candidate))
		{
			strength = candidate;
			return true;
		}
	// An unknown word leaves the caller's strength untouched.
	return false;
}

const char *strengthName(Strength strength)
{
	switch(strength)
	{
		case Strength::Easy:
			return "easy";
		case Strength::Normal:
			return "normal";
		case Strength::Hard:
			return "hard";
		case Strength::None:
			break;
	}
	return "none";
}
