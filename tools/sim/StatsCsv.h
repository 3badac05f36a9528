#pragma once

#include <ostream>

class MatchStats;

// A match's record as CSV, one row per side per sample, White's first:
//   step,side,live_<type>...,cells,money,lost,orders
// one live_ column per piece type of the data set, in the chess set's order.
void writeStats(const MatchStats &stats, std::ostream &out);
