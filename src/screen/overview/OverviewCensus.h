#pragma once

#include "board/Piece.h"
#include "screen/board/SelectionFrames.h"

#include <cstdint>
#include <vector>

class BoardView;
class Match;

// The OverviewCensus is what the overview shows of the player's pieces in
// one frame, gathered in one walk over the pool: the destinations they head
// for, how many are selected of each type, and the frames around those the
// board area shows. A crowded pool no longer fits the processor's caches, so
// each walk over it costs a sizeable part of a frame; one walk serves all
// three.
class OverviewCensus {
public:
	void take(const Match &match, const BoardView &view, Side player);

	// Every destination at least one live piece of the player heads for, the
	// whole board (where pieces head before they are sent) left out, each
	// once, in the order of the first piece that heads for it.
	const std::vector<CellRect> &destinations() const { return headedFor; }
	// The player's selected live pieces, by chess-set entry.
	const std::vector<int32_t> &selectedCounts() const { return counts; }
	// The frames of the player's selected live pieces whose frame can reach
	// the board area as the view shows it.
	const SelectionFrames &frames() const { return framed; }

private:
	std::vector<CellRect> headedFor;
	std::vector<int32_t> counts;
	SelectionFrames framed;
};
