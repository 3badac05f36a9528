#include "session/ReplaySnapshots.h"

#include <algorithm>

ReplaySnapshots::ReplaySnapshots(size_t most)
	: most(std::max<size_t>(most, 2))
{
}

bool ReplaySnapshots::due(int32_t step) const
{
	return step % every == 0 && (kept.empty() || kept.back().match.steps < step);
}

void ReplaySnapshots::keep(Snapshot snapshot)
{
	if(!kept.empty() && kept.back().match.steps >= snapshot.match.steps)
		return;
	if(kept.size() == most)
	{
		// Every other one goes, step 0's stays: those left fall on the
		// doubled spacing, and so do the ones taken from now on.
		every *= 2;
		auto gone = std::remove_if(kept.begin(), kept.end(),
			[this](const Snapshot &old) { return old.match.steps % every != 0; });
		kept.erase(gone, kept.end());
		if(snapshot.match.steps % every != 0)
			return;
	}
	kept.push_back(std::move(snapshot));
}

const ReplaySnapshots::Snapshot *ReplaySnapshots::atOrBefore(int32_t step) const
{
	auto after = std::upper_bound(kept.begin(), kept.end(), step,
		[](int32_t step, const Snapshot &snapshot) { return step < snapshot.match.steps; });
	if(after == kept.begin())
		return nullptr;
	return &*std::prev(after);
}
