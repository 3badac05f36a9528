/*
 * Seats both commanders and steps the session while the record listens, then detaches the record
 * before finishing it; a null record is allowed.
 */
#include "MatchRun.h"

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
