#include "match/PieceAI.h"

#include "board/Board.h"
#include "content/ChessSet.h"
#include "match/PiecePool.h"

#include <algorithm>
#include <cstdlib>

namespace {
	// 32-bit sums and products that wrap around instead of overflowing: a
	// data file with huge weights gives odd choices, never undefined ones.
	int32_t wrappingAdd(int32_t a, int32_t b)
	{
		return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
	}

	int32_t wrappingMultiply(int32_t a, int32_t b)
	{
		return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
	}

	enum class Accept { EmptyOrEnemy, Empty, Enemy };

	const Behaviour *behaviourOf(const Piece &piece)
	{
		return piece.side == Side::White ? piece.type->whiteBehaviour : piece.type->blackBehaviour;
	}

	// The highest score wins, and among equal scores the highest draw.
	bool better(const MoveCandidate &a, const MoveCandidate &b)
	{
		return a.score > b.score || (a.score == b.score && a.tieBreak > b.tieBreak);
	}
}

int32_t destinationDistance(const Piece &piece, int32_t tx, int32_t ty)
{
	const Destination &d = piece.destination;
	int64_t ddx = std::max<int64_t>({0, int64_t(d.left) - tx, int64_t(tx) - (int64_t(d.left) + d.width)});
	int64_t ddy = std::max<int64_t>({0, int64_t(d.top) - ty, int64_t(ty) - (int64_t(d.top) + d.height)});
	return static_cast<int32_t>(ddx + ddy);
}

int32_t score(const Behaviour &behaviour, const PiecePool &pool, int32_t slot, const Board &board,
	bool capture, int32_t tx, int32_t ty)
{
	const Piece &piece = pool.pieces[slot];
	const int cell = Board::countIndex(tx, ty);
	const bool white = piece.side == Side::White;
	int32_t total = 0;
	for(const BehaviourFactor &factor : behaviour.factors)
	{
		int32_t value = 0;
		switch(factor.kind)
		{
			case FactorKind::EnemyCover:
				value = white ? board.blackCover[cell] : board.whiteCover[cell];
				break;
			case FactorKind::EnemyValue:
				if(!capture)
					continue;
				value = pool.pieces[board.occupant[cell]].type->materialValue;
				break;
			case FactorKind::FriendCover:
				value = white ? board.whiteCover[cell] : board.blackCover[cell];
				break;
			case FactorKind::OwnValue:
				value = piece.type->materialValue;
				break;
			case FactorKind::DestinationDistance:
				value = destinationDistance(piece, tx, ty);
				break;
		}
		total = wrappingAdd(total, wrappingMultiply(factor.weight, value));
	}
	return total;
}

void takeTurn(PiecePool &pool, int32_t slot, Board &board)
{
	// Copied: the record's cell and type stay fixed until the move is made.
	const Piece mover = pool.pieces[slot];
	const PieceType &type = *mover.type;
	const Behaviour *behaviour = behaviourOf(mover);

	// Lift the piece: while it scores cells it neither stands on its own cell
	// nor covers any, so friend_cover leaves out its own reach.
	board.updateCover(mover, -1);
	board.occupant[Board::countIndex(mover.x, mover.y)] = -1;

	std::vector<MoveCandidate> &candidates = pool.candidates;
	candidates.clear();
	const std::pair<const std::vector<Offset> *, Accept> lists[] = {
		{&type.moveAttackOffsets, Accept::EmptyOrEnemy},
		{&type.moveOffsets, Accept::Empty},
		{&type.attackOffsets, Accept::Enemy}
	};
	for(const auto &list : lists)
		for(const Offset &offset : *list.first)
		{
			int32_t tx = mover.x + offset.dx;
			int32_t ty = mover.y + offset.dy;
			if(!Board::onBoard(tx, ty))
				continue;
			int32_t o = board.occupant[Board::countIndex(tx, ty)];
			bool empty = o < 0;
			bool enemy = !empty && pool.pieces[o].side != mover.side;
			bool accepted = (list.second == Accept::EmptyOrEnemy && (empty || enemy))
				|| (list.second == Accept::Empty && empty)
				|| (list.second == Accept::Enemy && enemy);
			if(!accepted)
				continue;
			MoveCandidate candidate;
			candidate.score = behaviour ? score(*behaviour, pool, slot, board, enemy, tx, ty) : 0;
			candidate.tieBreak = std::rand();
			candidate.x = tx;
			candidate.y = ty;
			candidates.push_back(candidate);
		}

	Piece &piece = pool.pieces[slot];
	if(!candidates.empty())
	{
		// Only the best candidate is used, so a full sort is not needed.
		const MoveCandidate *best = &candidates[0];
		for(const MoveCandidate &candidate : candidates)
			if(better(candidate, *best))
				best = &candidate;

		int32_t target = board.occupant[Board::countIndex(best->x, best->y)];
		// The block draw is made whatever the chance, also when it is 0.
		bool blocked = target >= 0 && std::rand() % 100 < pool.blockChance(target);
		if(!blocked)
		{
			if(target >= 0)
				pool.remove(board, target);
			piece.x = best->x;
			piece.y = best->y;
		}
	}
	// Back on the board, on its old cell or the new one, with its cover.
	board.occupant[Board::countIndex(piece.x, piece.y)] = slot;
	board.updateCover(piece, +1);
}
