#include "net/OutOfSyncSave.h"

#include "foundation/GameFolders.h"
#include "match/Match.h"
#include "match/PieceDump.h"

#include <fstream>

void OutOfSyncSave::keep(const Match &match)
{
	pieces[match.steps()] = match.pieces();
}

void OutOfSyncSave::forgetUpTo(int32_t step)
{
	pieces.erase(pieces.begin(), pieces.upper_bound(step));
}

std::string OutOfSyncSave::write(int32_t step, Side side) const
{
	auto found = pieces.find(step);
	if(found == pieces.end())
		return "";
	// The name comes from this machine's own step and side, never from the
	// other machine's word.
	const std::string name = into + "out-of-sync-step-" + std::to_string(step)
		+ (side == Side::White ? "-white" : "-black") + ".csv";
	if(!into.empty() && !GameFolders::makeFolders(into))
		return "";
	std::ofstream out(name, std::ios::binary | std::ios::trunc);
	writeLivePieces(found->second, out);
	out.flush();
	return out ? name : "";
}
