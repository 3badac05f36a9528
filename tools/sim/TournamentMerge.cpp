/*
 * Reads the printed lines of tournament runs and sums them by pairing. add gathers pair and sprt
 * lines as the current run, and a tournament line makes close check that run and move it into its
 * pairing's tally; other lines are passed over. Both stop at the first refusal with the reason set
 * and keep what was summed before it, so lines gives whole totals only when every add succeeded.
 */
#include "TournamentMerge.h"

#include "Pentanomial.h"
#include "RoundRobin.h"

#include <algorithm>
#include <istream>

bool TournamentMerge::add(std::istream &in, const std::string &name)
{
	open.clear();
	openSprt = false;
	std::string line;
	int lineNumber = 0;
	int closed = 0;
	while(std::getline(in, line))
	{
		++lineNumber;
		const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
		if(line.compare(0, 5, "pair=") == 0)
		{
			PairResult pair;
			if(!TournamentTally::readPairLine(line, pair))
			{
				reason = where + "not a pair line: \"" + line + "\"";
				return false;
			}
			open.push_back(pair);
		}
		else if(line.compare(0, 5, "sprt=") == 0)
		{
			if(!TournamentTally::readSprtLine(line, openElo0, openElo1, openAlpha, openBeta))
			{
				reason = where + "not an sprt line: \"" + line + "\"";
				return false;
			}
			openSprt = true;
		}
		else if(line.compare(0, 11, "tournament ") == 0)
		{
			if(!close(where, line, name))
				return false;
			++closed;
		}
	}
	if(in.bad())
	{
		reason = name + ": cannot be read";
		return false;
	}
	// Pairs still held here have no closing line to confirm their count, so the file is refused
	// even when earlier runs in it closed.
	if(!open.empty())
	{
		reason = name + ": " + std::to_string(open.size()) + " pair lines after its last closing tournament line:"
			" a run cut short";
		return false;
	}
	if(!closed)
	{
		reason = name + ": holds no closing tournament line";
		return false;
	}
	return true;
}

bool TournamentMerge::close(const std::string &where, const std::string &line, const std::string &name)
{
	std::string a, b;
	int32_t steps = 0;
	uint64_t count = 0;
	if(!TournamentTally::readSummaryLine(line, a, b, steps, count))
	{
		reason = where + "not a closing tournament line: \"" + line + "\"";
		return false;
	}
	if(count != open.size())
	{
		reason = where + "closes " + std::to_string(count) + " pairs, but " + std::to_string(open.size())
			+ " pair lines come before it";
		return false;
	}
	// The names come from words split at spaces, so two different pairings cannot share a key. A
	// against B and B against A are separate pairings.
	const std::string key = a + " " + b;
	auto found = pairings.find(key);
	if(found == pairings.end())
	{
		Pairing fresh;
		fresh.tally.reset(new TournamentTally(a, b, steps));
		fresh.sprt = openSprt;
		fresh.elo0 = openElo0;
		fresh.elo1 = openElo1;
		fresh.alpha = openAlpha;
		fresh.beta = openBeta;
		if(openSprt)
			fresh.tally->useSprt(Sprt(openElo0, openElo1, openAlpha, openBeta));
		fresh.firstFile = name;
		found = pairings.emplace(key, std::move(fresh)).first;
		order.push_back(key);
	}
	Pairing &pairing = found->second;
	if(pairing.tally->stepLimit() != steps)
	{
		reason = where + a + " against " + b + " with --steps " + std::to_string(steps) + ", but with --steps "
			+ std::to_string(pairing.tally->stepLimit()) + " in " + pairing.firstFile;
		return false;
	}
	// Comparing doubles exactly works here because equal printed numbers are read as equal values.
	if(pairing.sprt != openSprt || (openSprt && (pairing.elo0 != openElo0 || pairing.elo1 != openElo1
		|| pairing.alpha != openAlpha || pairing.beta != openBeta)))
	{
		reason = where + a + " against " + b + " with another stopping rule than in " + pairing.firstFile;
		return false;
	}
	for(const PairResult &pair : open)
	{
		// The seeds are kept with the pairing, not the run, so a repeat is caught across runs and
		// files as well.
		if(!pairing.seeds.insert(pair.seed).second)
		{
			reason = where + "the pair of seed " + std::to_string(pair.seed) + " of " + a + " against " + b
				+ " is counted twice";
			return false;
		}
		pairing.tally->add(pair);
	}
	// Another run may follow in the same file, and it must not inherit these pairs or this
	// stopping rule.
	open.clear();
	openSprt = false;
	return true;
}

std::vector<std::string> TournamentMerge::lines() const
{
	std::vector<std::string> out;
	RoundRobin robin;
	for(const std::string &key : order)
	{
		const TournamentTally &tally = *pairings.at(key).tally;
		if(tally.stoppingRule())
			out.push_back(tally.sprtLine());
		out.push_back(tally.summaryLine());
		// A pair is two matches and score is a share of the points, so 50 pairs at 0.55 enter as
		// 55 points from 100 matches.
		const double matches = 2.0 * static_cast<double>(tally.pentanomial().pairs());
		robin.add(tally.playerA(), tally.playerB(), matches * tally.pentanomial().score(), matches);
	}
	// Unless the pairings join all the players, their ratings have no common scale to be sorted
	// on.
	if(order.size() < 2 || !robin.connected())
		return out;
	std::vector<std::pair<std::string, double>> rated = robin.ratings();
	std::stable_sort(rated.begin(), rated.end(), [](const auto &x, const auto &y) { return x.second > y.second; });
	const double weakest = rated.back().second;
	std::string line = "ratings";
	for(const auto &player : rated)
		line += " " + player.first + "=" + Pentanomial::eloText(player.second - weakest);
	out.push_back(line);
	return out;
}
