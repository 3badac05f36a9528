/*
 * Gives each outcome its fixed text; a value outside the enum also reads as "running".
 */
#include "match/MatchResult.h"

const char *resultText(MatchResult result)
{
	switch(result)
	{
		case MatchResult::WhiteWins:
			return "WHITE WINS!";
		case MatchResult::BlackWins:
			return "BLACK WINS!";
		case MatchResult::Draw:
			return "DRAW!";
		case MatchResult::Running:
			break;
	}
	return "running";
}
