#include "foundation/DecimalNumber.h"

bool parseDecimal(const std::string &text, uint64_t highest, uint64_t &out)
{
	if(text.empty())
		return false;
	uint64_t value = 0;
	for(char c : text)
	{
		if(c < '0' || c > '9')
			return false;
		// Checked before it grows, so no value can wrap past 64 bits.
		const uint64_t digit = static_cast<uint64_t>(c - '0');
		if(digit > highest || value > (highest - digit) / 10)
			return false;
		value = value * 10 + digit;
	}
	out = value;
	return true;
}
