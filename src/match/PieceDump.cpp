#include "match/PieceDump.h"

#include "content/ChessSet.h"
#include "match/Match.h"

#include <string>

namespace {
	// A type name is one word, but a word may hold a comma or a quote.
	std::string csvField(const std::string &text)
	{
		if(text.find_first_of(",\"") == std::string::npos)
			return text;
		std::string quoted = "\"";
		for(char c : text)
		{
			if(c == '"')
				quoted += '"';
			quoted += c;
		}
		return quoted + "\"";
	}
}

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
				<< (piece.side == Side::White ? "White" : "Black") << ',' << piece.x << ','
				<< piece.y << ',' << piece.energy << '\n';
}
