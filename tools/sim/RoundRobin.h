#pragma once

#include <map>
#include <string>
#include <vector>

// A RoundRobin gives each player of several paired tournaments one rating on
// the logistic Elo scale: the ratings under which the points each player
// scored are the likeliest, every match counted. Two drawn matches are added
// to every pairing, as rating tools do, so that a player who won every match
// still gets a finite rating, held near the others the fewer matches there
// are. The first player named (in the order of add) is rated 0.
class RoundRobin {
public:
	// A's points against B over that many matches.
	void add(const std::string &a, const std::string &b, double aPoints, double matches);

	// Each player's rating, in the order they were first named.
	std::vector<std::pair<std::string, double>> ratings() const;
	// Whether every player meets every other through some chain of
	// pairings: otherwise their ratings are on no common scale.
	bool connected() const;

private:
	int index(const std::string &name);

private:
	std::vector<std::string> names;
	// Points and matches of each ordered pair of players.
	std::map<std::pair<int, int>, double> points;
	std::map<std::pair<int, int>, double> played;
};
