#include "net/HashCheck.h"

#include "match/Match.h"
#include "match/StateHash.h"
#include "net/NetProtocol.h"
#include "session/MatchSession.h"

#include <algorithm>

bool HashCheck::hashed(int32_t step)
{
	return step % NetProtocol::hashInterval == 0;
}

uint64_t HashCheck::stepMade(const MatchSession &session, bool ends)
{
	const Match &match = session.match();
	const int32_t step = match.steps();
	if(!hashed(step) && !ends)
		return 0;
	// One hash of the step serves the message, the end and what is kept.
	const uint64_t hash = stateHash(match);
	kept.keep(session, hash);
	if(hashed(step))
		ownHashes[step] = hash;
	if(ends)
		ownEnd = Ending{step, hash, match.result()};
	return hash;
}

std::string HashCheck::hashOutOfTurn(int32_t step) const
{
	if(hashed(step) && step > lastOtherHash)
		return "";
	return "a hash for step " + std::to_string(step) + ", which is no multiple of "
		+ std::to_string(NetProtocol::hashInterval) + " after step " + std::to_string(lastOtherHash);
}

void HashCheck::takeHash(int32_t step, uint64_t hash)
{
	lastOtherHash = step;
	otherHashes[step] = hash;
}

std::string HashCheck::endOutOfTurn(int32_t step, int32_t lastStep) const
{
	if(otherEnd.step >= 0)
		return "a second end";
	if(step > lastStep)
		return "an end at step " + std::to_string(step) + ", after the last step " + std::to_string(lastStep);
	return "";
}

void HashCheck::takeEnd(const Ending &end)
{
	otherEnd = end;
}

HashCheck::Verdict HashCheck::compare(int32_t step)
{
	auto own = ownHashes.find(step);
	auto other = otherHashes.find(step);
	if(own == ownHashes.end() || other == otherHashes.end())
		return Verdict::Open;
	if(own->second != other->second)
		return differ(step, own->second, other->second);
	++agreedCount;
	ownHashes.erase(own);
	otherHashes.erase(other);
	// The hashes come in step order: everything kept up to this step is
	// agreed on, but for the end's, compared by itself.
	if(ownEnd.step != step)
		kept.forgetUpTo(step);
	return Verdict::Agreed;
}

HashCheck::Verdict HashCheck::compareEnds(const MatchSession &session)
{
	if(otherEnd.step < 0)
		return Verdict::Open;
	if(ownEnd.step < 0)
	{
		// The other machine's match ended at a step this one made without
		// ending: the pieces are those of that step when it stands there.
		const int32_t step = session.match().steps();
		if(step < otherEnd.step)
			return Verdict::Open;
		const uint64_t hash = step == otherEnd.step ? stateHash(session.match()) : 0;
		if(step == otherEnd.step)
			kept.keep(session, hash);
		return differ(otherEnd.step, hash, otherEnd.hash);
	}
	if(ownEnd.step != otherEnd.step || ownEnd.hash != otherEnd.hash || ownEnd.result != otherEnd.result)
		return differ(std::min(ownEnd.step, otherEnd.step), ownEnd.hash, otherEnd.hash);
	return Verdict::Agreed;
}

int32_t HashCheck::oldestUnanswered() const
{
	if(ownHashes.empty() || otherHashes.count(ownHashes.begin()->first))
		return -1;
	return ownHashes.begin()->first;
}

HashCheck::Verdict HashCheck::differ(int32_t step, uint64_t own, uint64_t other)
{
	where = Fault{step, own, other};
	return Verdict::Differs;
}
