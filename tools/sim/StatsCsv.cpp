/*
 * Writes a match's samples as CSV text, taking the header's piece columns from the match's chess
 * set and the counts from each sample's tallies.
 */
#include "StatsCsv.h"

#include "content/ChessSet.h"
#include "match/CsvField.h"
#include "match/Match.h"
#include "match/MatchStats.h"

void writeStats(const MatchStats &stats, std::ostream &out)
{
	out << "step,side";
	for(const std::unique_ptr<PieceType> &type : stats.match().chessSet())
		out << ',' << csvField("live_" + type->name);
	out << ",cells,money,lost,orders\n";
	for(const StatsSample &sample : stats.samples())
		for(Side side : {Side::White, Side::Black})
		{
			const SideTally &tally = sample.of(side);
			out << sample.step << ',' << sideName(side);
			// These counts meet the header by position alone, so liveByType must follow the chess
			// set's order.
			for(int32_t count : tally.liveByType)
				out << ',' << count;
			out << ',' << tally.cells << ',' << tally.money << ',' << tally.lost << ',' << tally.orders << '\n';
		}
}
