/*
 * Plays recorded orders into a match and checks the match against the recorded hashes and result.
 * advance puts one match step between two runs of applyDue, which works through the records until
 * one belongs to a later step; that one waits in now, the state the methods share. Once
 * now.current leaves Playing, further advances change nothing, until seek puts back a position
 * that was still playing.
 */
#include "session/ReplayPlayer.h"

#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/MatchObserver.h"
#include "match/StateHash.h"
#include "session/ReplayFormat.h"
#include "session/ReplayReader.h"

ReplayPlayer::ReplayPlayer(Match &match, ReplayReader &reader)
	: match(match), reader(reader)
{
}

void ReplayPlayer::advance()
{
	// On the first advance this plays the records of step 0. After a step, the second call below
	// has already gone on to the first record of a later step.
	applyDue();
	if(!playing())
		return;
	match.step();
	if(listener)
		listener->stepMade();
	// The recorder hashed right after the step, before any later order.
	applyDue();
}

void ReplayPlayer::applyDue()
{
	while(playing())
	{
		if(!now.hasPending)
		{
			if(!reader.next(match.chessSet(), now.pending))
			{
				now.current = reader.failed() ? State::Malformed : State::Finished;
				now.reason = reader.problem();
				return;
			}
			now.hasPending = true;
		}
		// With the match at step 599, a record of step 600 waits here until the next step is made.
		if(now.pending.step > match.steps())
		{
			// A match that is over makes no more steps: the recording goes
			// on where this match cannot follow.
			if(match.over())
				differ(match.steps(), std::string("the match ended (") + ReplayFormat::resultWord(match.result())
					+ "), but the recording goes on to step " + std::to_string(now.pending.step));
			return;
		}
		now.hasPending = false;
		const ReplayRecord &record = now.pending;
		if(record.kind == ReplayRecord::Kind::Order)
		{
			if(listener)
				listener->orderGiven(record.order);
			if(!match.ignores(record.order))
				++now.orders[static_cast<size_t>(record.order.side)];
			match.apply(record.order);
		}
		else if(record.kind == ReplayRecord::Kind::Hash)
		{
			const uint64_t hash = stateHash(match);
			if(hash != record.hash)
				differ(record.step, "the state hash is " + Fnv1a::hex(hash) + ", the recording says "
					+ Fnv1a::hex(record.hash));
			else
				++now.matched;
		}
		else if(record.result != match.result())
			differ(record.step, std::string("the match stands ") + ReplayFormat::resultWord(match.result())
				+ ", the recording ends " + ReplayFormat::resultWord(record.result));
		else
		{
			// The end record is the last line: one more is a broken file.
			now.current = reader.next(match.chessSet(), now.pending) || reader.failed() ? State::Malformed
				: State::Finished;
			now.reason = reader.problem();
		}
	}
}

ReplayPlayer::Position ReplayPlayer::position() const
{
	// The reader has already passed a pending record, so the reading's place alone would lose it.
	return Position{reader.position(), now};
}

bool ReplayPlayer::seek(const Position &position)
{
	if(!reader.seek(position.reading))
		return false;
	now = position.progress;
	return true;
}

void ReplayPlayer::differ(int32_t step, const std::string &why)
{
	now.current = State::Differs;
	now.differsAt = step;
	now.reason = why;
}
