#include "net/OutOfSyncSave.h"

#include "content/DataDigest.h"
#include "foundation/GameFolders.h"
#include "foundation/WholeFile.h"
#include "match/Match.h"
#include "session/SaveFormat.h"

void OutOfSyncSave::keep(const MatchSession &session, uint64_t hash)
{
	Kept &kept = states[session.match().steps()];
	kept.match = session.match().state();
	kept.session = session.stateBesidesHistory();
	kept.history = session.history().size();
	kept.hash = hash;
}

void OutOfSyncSave::forgetUpTo(int32_t step)
{
	states.erase(states.begin(), states.upper_bound(step));
}

std::string OutOfSyncSave::write(int32_t step, Side side, const MatchSession &session) const
{
	return writeNamed(step, side == Side::White ? "white" : "black", session);
}

std::string OutOfSyncSave::writeForWatcher(int32_t step, const MatchSession &session) const
{
	return writeNamed(step, "watcher", session);
}

std::string OutOfSyncSave::writeNamed(int32_t step, const std::string &whose, const MatchSession &session) const
{
	auto found = states.find(step);
	if(found == states.end())
		return "";
	const Kept &kept = found->second;
	// The history as it stood: the records before the step's orders, and
	// the step's own hash record, which the session adds just after.
	const std::vector<ReplayRecord> &history = session.history();
	size_t length = std::min(kept.history, history.size());
	while(length < history.size() && history[length].kind == ReplayRecord::Kind::Hash
		&& history[length].step == step)
		++length;
	MatchSession::State state = kept.session;
	state.history.assign(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(length));
	// Nothing of the window went with the match: the view a match starts
	// with, its playing time its steps.
	const std::string text = SaveFormat::text(kept.match, state, kept.hash, SaveView(),
		digest ? digest : dataDigest());

	// The name comes from this machine's own step and role, never from the
	// other machine's word; "-2", "-3" ... after it when taken, as F5 names
	// saves, so that the save of another match in the folder (two hosts
	// started from one folder) is never written over.
	const std::string stem = into + "out-of-sync-step-" + std::to_string(step) + "-" + whose;
	if(!into.empty() && !GameFolders::makeFolders(into))
		return "";
	std::string reason;
	return WholeFile::writeNew(stem, SaveFormat::extension, text, reason);
}
