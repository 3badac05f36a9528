/*
 * Doubles each inner quote before wrapping, so a"b comes out as "a""b".
 */
#include "match/CsvField.h"

std::string csvField(const std::string &text)
{
	if(text.find_first_of(",\"") == std::string::npos)
		return text;
	std::string quoted = "\"";
	for(char c : text)
	{
		if(c == '"')
			quoted += '"';
		quoted += c;
	}
	return quoted + "\"";
}
