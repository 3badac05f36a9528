/*
 * Holds copies of the match and the replay's position in step order. When one more would pass the
 * bound on number or bytes, keep calls thin, which doubles the spacing that due tests. atOrBefore
 * then searches whatever is left.
 */
#include "session/ReplaySnapshots.h"

#include <algorithm>

ReplaySnapshots::ReplaySnapshots(size_t most, size_t budget)
	: most(std::max<size_t>(most, 2)), budget(budget)
{
}

size_t ReplaySnapshots::bytesOf(const Snapshot &snapshot)
{
	const MatchState &match = snapshot.match;
	size_t bytes = sizeof(Snapshot) + match.pieces.size() * sizeof(PieceRecord)
		+ match.freeSlots.size() * sizeof(int32_t) + snapshot.replay.progress.reason.size();
	for(const std::vector<SettingsRecord> &side : match.settings)
		bytes += side.size() * sizeof(SettingsRecord);
	return bytes;
}

bool ReplaySnapshots::due(int32_t step) const
{
	return step % every == 0 && (kept.empty() || kept.back().match.steps < step);
}

void ReplaySnapshots::keep(Snapshot snapshot)
{
	// After a jump back the same steps are played again, and their snapshots may still be held.
	if(!kept.empty() && kept.back().match.steps >= snapshot.match.steps)
		return;
	const size_t bytes = bytesOf(snapshot);
	// Step 0's is never dropped, nor the one that comes after it.
	while(kept.size() > 1 && (kept.size() >= most || held + bytes > budget))
	{
		thin();
		// Step 1800 fits a spacing of 600 but not the 1200 after a thinning, so it is left out.
		if(snapshot.match.steps % every != 0)
			return;
	}
	held += bytes;
	kept.push_back(std::move(snapshot));
}

void ReplaySnapshots::thin()
{
	every *= 2;
	auto gone = std::remove_if(kept.begin(), kept.end(),
		[this](const Snapshot &old) { return old.match.steps % every != 0; });
	kept.erase(gone, kept.end());
	held = 0;
	for(const Snapshot &left : kept)
		held += bytesOf(left);
}

const ReplaySnapshots::Snapshot *ReplaySnapshots::atOrBefore(int32_t step) const
{
	// With 0, 600 and 1200 kept, step 700 finds 1200, and the one before it, 600, is the answer.
	auto after = std::upper_bound(kept.begin(), kept.end(), step,
		[](int32_t step, const Snapshot &snapshot) { return step < snapshot.match.steps; });
	if(after == kept.begin())
		return nullptr;
	return &*std::prev(after);
}
