/*
 * Writes a header, then a CSV row for each piece not marked dead; the match overload hands its
 * records to the vector one, so both give identical rows.
 */
#include "match/PieceDump.h"

#include "content/ChessSet.h"
#include "match/CsvField.h"
#include "match/Match.h"

#include <string>

void writeLivePieces(const Match &match, std::ostream &out)
{
	writeLivePieces(match.pieces(), out);
}

void writeLivePieces(const std::vector<Piece> &pieces, std::ostream &out)
{
	out << "slot,type,side,x,y,energy\n";
	for(const Piece &piece : pieces)
		if(!piece.dead)
			out << piece.slot << ',' << csvField(piece.type->name) << ','
				<< sideName(piece.side) << ',' << piece.x << ','
				<< piece.y << ',' << piece.energy << '\n';
}
