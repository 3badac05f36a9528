#include "MatchRun.h"

#include "match/Match.h"
#include "match/MatchStats.h"
#include "session/MatchSession.h"

void playMatch(MatchSession &session, Strength white, Strength black, int32_t steps, MatchStats *record)
{
	session.seatCommander(Side::White, white);
	session.seatCommander(Side::Black, black);
	session.listen(record);
	for(int32_t i = 0; i < steps && session.running(); ++i)
		session.advance();
	session.listen(nullptr);
	if(record)
		record->finish();
}

std::string matchLine(const Match &match)
{
	return "seed=" + std::to_string(match.seed()) + " step=" + std::to_string(match.steps())
		+ " white=" + std::to_string(match.liveCount(Side::White)) + " black=" + std::to_string(match.liveCount(Side::Black))
		+ " result=" + resultText(match.result());
}
