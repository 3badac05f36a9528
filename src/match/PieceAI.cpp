#include "match/PieceAI.h"

#include "board/Board.h"
#include "content/ChessSet.h"
#include "foundation/Random.h"
#include "match/PiecePool.h"
#include "match/SideSettings.h"

#include <algorithm>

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

	// The highest score wins, and among equal scores the highest draw.
	bool better(const MoveCandidate &a, const MoveCandidate &b)
	{
		return a.score > b.score || (a.score == b.score && a.tieBreak > b.tieBreak);
	}

	// The destination's span on each axis, both ends included, in 64 bits so
	// that no rectangle a data file or a drag can make overflows it.
	class DestinationSpan {
	public:
		explicit DestinationSpan(const CellRect &d)
			: left(d.left), right(int64_t(d.left) + d.width), top(d.top), bottom(int64_t(d.top) + d.height)
		{
		}

		// How far outside the span the cell lies, along each axis. A
		// rectangle of negative width or height is measured the same way.
		int32_t distance(int32_t tx, int32_t ty) const
		{
			int64_t ddx = std::max<int64_t>(std::max<int64_t>(0, left - tx), tx - right);
			int64_t ddy = std::max<int64_t>(std::max<int64_t>(0, top - ty), ty - bottom);
			return static_cast<int32_t>(ddx + ddy);
		}

	private:
		int64_t left;
		int64_t right;
		int64_t top;
		int64_t bottom;
	};

	// Everything a behaviour's score needs that stays the same for every
	// cell of one turn, looked up once: which cover grid is the enemy's and
	// which the mover's own, the mover's worth and its destination, and one
	// weight per kind of factor. Sums and products wrap around 32 bits, where
	// w1 * v + w2 * v is (w1 + w2) * v exactly, so a kind listed twice counts
	// as one with the summed weight, and a kind whose weights sum to 0 adds
	// nothing and need not be read.
	class CellScorer {
	public:
		CellScorer(const Behaviour &behaviour, const PiecePool &pool, const Piece &piece, const Board &board)
			: pool(pool), board(board),
			enemyCover(board.coverOf(otherSide(piece.side))),
			friendCover(board.coverOf(piece.side)),
			destination(piece.destination)
		{
			int32_t ownValueWeight = 0;
			for(const BehaviourFactor &factor : behaviour.factors)
			{
				int32_t *sum = nullptr;
				switch(factor.kind)
				{
					case FactorKind::EnemyCover: sum = &enemyCoverWeight; break;
					case FactorKind::EnemyValue: sum = &enemyValueWeight; break;
					case FactorKind::FriendCover: sum = &friendCoverWeight; break;
					case FactorKind::OwnValue: sum = &ownValueWeight; break;
					case FactorKind::DestinationDistance: sum = &distanceWeight; break;
				}
				if(sum)
					*sum = wrappingAdd(*sum, factor.weight);
			}
			everyCell = wrappingMultiply(ownValueWeight, piece.type->materialValue);
		}

		bool readsCover() const { return enemyCoverWeight != 0 || friendCoverWeight != 0; }

		int32_t operator()(bool capture, int32_t tx, int32_t ty) const
		{
			const int cell = Board::countIndex(tx, ty);
			int32_t total = everyCell;
			if(enemyCoverWeight)
				total = wrappingAdd(total, wrappingMultiply(enemyCoverWeight, enemyCover[cell]));
			if(capture && enemyValueWeight)
				total = wrappingAdd(total, wrappingMultiply(enemyValueWeight,
					pool.record(board.occupantAt(cell)).type->materialValue));
			if(friendCoverWeight)
				total = wrappingAdd(total, wrappingMultiply(friendCoverWeight, friendCover[cell]));
			if(distanceWeight)
				total = wrappingAdd(total, wrappingMultiply(distanceWeight, destination.distance(tx, ty)));
			return total;
		}

	private:
		const PiecePool &pool;
		const Board &board;
		const int32_t *enemyCover;
		const int32_t *friendCover;
		DestinationSpan destination;
		int32_t enemyCoverWeight = 0;
		int32_t enemyValueWeight = 0;
		int32_t friendCoverWeight = 0;
		int32_t distanceWeight = 0;
		// The own value's part, the same for every cell.
		int32_t everyCell = 0;
	};

	// Which cells an offset list may go to.
	enum Accept : int32_t { EmptyOrEnemy, Empty, Enemy };
}

int32_t destinationDistance(const Piece &piece, int32_t tx, int32_t ty)
{
	return DestinationSpan(piece.destination).distance(tx, ty);
}

int32_t score(const Behaviour &behaviour, const PiecePool &pool, int32_t slot, const Board &board,
	bool capture, int32_t tx, int32_t ty)
{
	return CellScorer(behaviour, pool, pool.record(slot), board)(capture, tx, ty);
}

void takeTurn(PiecePool &pool, int32_t slot, Board &board, const SideSettings &settings, Random &random)
{
	// Copied: the record's cell and type stay fixed until the move is made.
	const Piece mover = pool.record(slot);
	const PieceType &type = *mover.type;
	const Behaviour *behaviour = settings.of(mover).behaviour;

	// Lift the piece: while it scores cells it neither stands on its own cell
	// nor covers any, so friend_cover leaves out its own reach.
	board.updateCover(mover, -1);
	board.setOccupant(Board::countIndex(mover.x, mover.y), -1);

	// A behaviour list too short to give the type one scores every cell 0.
	const Behaviour noFactors;
	const CellScorer scoreCell(behaviour ? *behaviour : noFactors, pool, mover, board);
	const bool readsCover = scoreCell.readsCover();

	// The target cells are scattered over a board too large for the cache,
	// so the turn looks them up in three passes: first every target on the
	// board, in draw order, asking for its cells ahead; then their occupants,
	// asking for those records ahead; only then the choice, score and draw
	// of each. The candidate list holds the targets until the last pass keeps
	// the accepted ones in place, so it needs no storage of its own.
	std::vector<MoveCandidate> &candidates = pool.scratch();
	candidates.clear();
	const std::pair<const std::vector<Offset> *, Accept> lists[] = {
		{&type.moveAttackOffsets, EmptyOrEnemy},
		{&type.moveOffsets, Empty},
		{&type.attackOffsets, Enemy}
	};
	for(const auto &list : lists)
		for(const Offset &offset : *list.first)
		{
			// Summed wide: a data file may hold any 32-bit offset.
			int64_t tx = int64_t(mover.x) + offset.dx;
			int64_t ty = int64_t(mover.y) + offset.dy;
			if(!Board::onBoard(tx, ty))
				continue;
			MoveCandidate target;
			target.x = static_cast<int32_t>(tx);
			target.y = static_cast<int32_t>(ty);
			const int cell = Board::countIndex(target.x, target.y);
			__builtin_prefetch(board.occupants() + cell);
			if(readsCover)
			{
				__builtin_prefetch(board.coverOf(Side::Black) + cell);
				__builtin_prefetch(board.coverOf(Side::White) + cell);
			}
			target.score = list.second;
			candidates.push_back(target);
		}
	for(MoveCandidate &target : candidates)
	{
		target.tieBreak = board.occupantAt(Board::countIndex(target.x, target.y));
		if(target.tieBreak >= 0)
			__builtin_prefetch(&pool.record(target.tieBreak));
	}

	// Only the best candidate is used, so it is picked as the candidates are
	// made instead of sorting them.
	size_t kept = 0;
	size_t best = 0;
	for(const MoveCandidate &target : candidates)
	{
		int32_t o = target.tieBreak;
		bool empty = o < 0;
		bool enemy = !empty && pool.record(o).side != mover.side;
		bool accepted = (target.score == EmptyOrEnemy && (empty || enemy))
			|| (target.score == Empty && empty)
			|| (target.score == Enemy && enemy);
		if(!accepted)
			continue;
		MoveCandidate candidate;
		candidate.score = scoreCell(enemy, target.x, target.y);
		candidate.tieBreak = random.next();
		candidate.x = target.x;
		candidate.y = target.y;
		if(kept > 0 && better(candidate, candidates[best]))
			best = kept;
		candidates[kept++] = candidate;
	}
	candidates.resize(kept);

	Piece &piece = pool.record(slot);
	if(kept > 0)
	{
		const MoveCandidate &chosen = candidates[best];
		int32_t target = board.occupantAt(Board::countIndex(chosen.x, chosen.y));
		// The block draw is made whatever the chance, also when it is 0.
		bool blocked = target >= 0 && random.below(100) < settings.of(pool.record(target)).blockChance;
		if(!blocked)
		{
			if(target >= 0)
				pool.remove(board, target);
			piece.x = chosen.x;
			piece.y = chosen.y;
		}
	}
	// Back on the board, on its old cell or the new one, with its cover.
	board.setOccupant(Board::countIndex(piece.x, piece.y), slot);
	board.updateCover(piece, +1);
}
