/*
 * Counts a paired tournament's results from A's side, writes them as text lines and reads such
 * lines back. Each pair added feeds the win, loss and draw counters match by match and the
 * pentanomial once as a whole; the score, the Elo range and the stopping rule's verdict are then
 * worked out from the pentanomial. The readers take words by position, so the writers' keys and
 * word order cannot change without them. They fill only their output arguments and leave the
 * tally's counts alone.
 */
#include "TournamentTally.h"

#include "foundation/DecimalNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {
	// Must stand in the order of PairOutcome's values: pairLine indexes this with the outcome, and
	// readOutcome turns the index back into one.
	const char *const outcomeWords[] = {"win", "loss", "draw", "unfinished"};

	std::string percent(uint64_t part, uint64_t whole)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%.1f%%", whole ? 100.0 * static_cast<double>(part) / whole : 0.0);
		return text;
	}

	std::string number(double value, const char *format)
	{
		char text[64];
		std::snprintf(text, sizeof(text), format, value);
		return text;
	}

	// Splits at every single space, so a doubled or trailing space yields an empty word: "a b "
	// gives "a", "b" and "". The readers' word counts and positions then no longer fit, which
	// keeps them strict.
	std::vector<std::string> words(const std::string &line)
	{
		std::vector<std::string> split;
		size_t at = 0;
		while(at <= line.size())
		{
			size_t end = line.find(' ', at);
			if(end == std::string::npos)
				end = line.size();
			split.push_back(line.substr(at, end - at));
			at = end + 1;
		}
		return split;
	}

	// The value of a "key=value" word, when the word has that key.
	bool valueOf(const std::string &word, const std::string &key, std::string &value)
	{
		// The "=" is part of the comparison, so the key "pair" does not match the word "pairs=3".
		if(word.compare(0, key.size() + 1, key + "=") != 0)
			return false;
		value = word.substr(key.size() + 1);
		return true;
	}

	bool readOutcome(const std::string &word, PairOutcome &outcome)
	{
		for(int k = 0; k < 4; ++k)
			if(word == outcomeWords[k])
			{
				outcome = static_cast<PairOutcome>(k);
				return true;
			}
		return false;
	}

	bool readSteps(const std::string &text, int32_t &steps)
	{
		uint64_t number = 0;
		if(!parseDecimal(text, std::numeric_limits<int32_t>::max(), number))
			return false;
		steps = static_cast<int32_t>(number);
		return true;
	}

	// A whole word that is a finite number, as printf writes it.
	bool readReal(const std::string &text, double &value)
	{
		if(text.empty() || text.size() > 40)
			return false;
		char *end = nullptr;
		value = std::strtod(text.c_str(), &end);
		// strtod stops at the first character it cannot use and also takes "inf" and "nan"; the
		// end check refuses "1.5x" and isfinite refuses the other two.
		return end == text.c_str() + text.size() && std::isfinite(value);
	}
}

int PairResult::halfPoints() const
{
	// An unfinished match counts one half point, like a draw. The sum runs from 0 to 4 and is the
	// pentanomial's index: a win as White and a draw as Black make 2 + 1 = 3.
	const auto half = [](PairOutcome outcome) {
		return outcome == PairOutcome::Win ? 2 : outcome == PairOutcome::Loss ? 0 : 1;
	};
	return half(asWhite) + half(asBlack);
}

TournamentTally::TournamentTally(const std::string &a, const std::string &b, int32_t steps)
	: a(a), b(b), steps(steps)
{
}

PairOutcome TournamentTally::outcomeFor(MatchResult result, bool aIsWhite)
{
	switch(result)
	{
		case MatchResult::WhiteWins:
			return aIsWhite ? PairOutcome::Win : PairOutcome::Loss;
		case MatchResult::BlackWins:
			return aIsWhite ? PairOutcome::Loss : PairOutcome::Win;
		case MatchResult::Draw:
			return PairOutcome::Draw;
		case MatchResult::Running:
			break;
	}
	// A match still running, stopped by the step limit for instance, has no winner to turn round
	// for A.
	return PairOutcome::Unfinished;
}

void TournamentTally::count(PairOutcome outcome)
{
	switch(outcome)
	{
		case PairOutcome::Win:
			++won;
			break;
		case PairOutcome::Loss:
			++lost;
			break;
		case PairOutcome::Draw:
			++drawn;
			break;
		case PairOutcome::Unfinished:
			++open;
			break;
	}
}

void TournamentTally::add(const PairResult &pair)
{
	count(pair.asWhite);
	count(pair.asBlack);
	pairs.add(pair.halfPoints());
}

std::string TournamentTally::pairLine(const PairResult &pair)
{
	return "pair=" + std::to_string(pair.seed) + " as_white=" + outcomeWords[static_cast<int>(pair.asWhite)]
		+ " as_black=" + outcomeWords[static_cast<int>(pair.asBlack)] + " steps=" + std::to_string(pair.whiteSteps)
		+ "," + std::to_string(pair.blackSteps);
}

// On false, pair may already hold some of the line's values, so it must not be used.
bool TournamentTally::readPairLine(const std::string &line, PairResult &pair)
{
	const std::vector<std::string> split = words(line);
	std::string seed, white, black, lengths;
	if(split.size() != 4 || !valueOf(split[0], "pair", seed) || !valueOf(split[1], "as_white", white)
		|| !valueOf(split[2], "as_black", black) || !valueOf(split[3], "steps", lengths))
		return false;
	uint64_t number = 0;
	const size_t comma = lengths.find(',');
	if(!parseDecimal(seed, std::numeric_limits<uint32_t>::max(), number) || comma == std::string::npos
		|| !readOutcome(white, pair.asWhite) || !readOutcome(black, pair.asBlack)
		|| !readSteps(lengths.substr(0, comma), pair.whiteSteps) || !readSteps(lengths.substr(comma + 1), pair.blackSteps))
		return false;
	pair.seed = static_cast<uint32_t>(number);
	return true;
}

std::string TournamentTally::sprtLine() const
{
	// An empty string stands for no stopping rule; callers check stoppingRule before printing the
	// line.
	if(!sprt)
		return "";
	const double ratio = sprt->llr(pairs);
	// The four parameters must remain words 5 to 8, counted from 0, of nine in all, which is where
	// readSprtLine looks for them.
	return std::string("sprt=") + Sprt::verdictWord(sprt->verdict(pairs)) + " pairs=" + std::to_string(pairs.pairs())
		+ " llr=" + number(ratio, "%.3f") + " lower=" + number(sprt->lower(), "%.3f") + " upper="
		+ number(sprt->upper(), "%.3f") + " elo0=" + number(sprt->elo0(), "%.10g") + " elo1="
		+ number(sprt->elo1(), "%.10g") + " alpha=" + number(sprt->alpha(), "%.10g") + " beta=" + number(sprt->beta(), "%.10g");
}

std::string TournamentTally::summaryLine() const
{
	const uint64_t n = pairs.pairs();
	const EloRange elo = pairs.elo();
	// A pair is won when A scored more than one point in it.
	const uint64_t pairsWon = pairs.count(3) + pairs.count(4);
	// The index is in half points, so 0 and 1 are less than one point. Index 2 is a drawn pair,
	// whether it came from two draws or from a win and a loss.
	const uint64_t pairsLost = pairs.count(0) + pairs.count(1);
	std::string counts;
	for(int k = 0; k < 5; ++k)
		counts += (k ? "," : "") + std::to_string(pairs.count(k));
	// The first five words are what readSummaryLine depends on; new fields belong after them.
	return "tournament a=" + a + " b=" + b + " steps=" + std::to_string(steps) + " pairs=" + std::to_string(n)
		+ " a_wins=" + std::to_string(won) + " a_losses=" + std::to_string(lost) + " draws=" + std::to_string(drawn)
		+ " unfinished=" + std::to_string(open) + " score=" + number(100.0 * pairs.score(), "%.1f") + "%"
		+ " elo=" + Pentanomial::eloText(elo.elo) + " elo_low=" + Pentanomial::eloText(elo.low)
		+ " elo_high=" + Pentanomial::eloText(elo.high) + " pairs_won=" + percent(pairsWon, n)
		+ " pairs_drawn=" + percent(pairs.count(2), n) + " pairs_lost=" + percent(pairsLost, n)
		+ " pentanomial=" + counts;
}

bool TournamentTally::readSummaryLine(const std::string &line, std::string &a, std::string &b, int32_t &steps,
	uint64_t &pairs)
{
	const std::vector<std::string> split = words(line);
	std::string stepText, pairText;
	// Only the leading words are read, and anything after the pair count is ignored, because a
	// merge works out the scores again from the pair lines.
	if(split.size() < 5 || split[0] != "tournament" || !valueOf(split[1], "a", a) || !valueOf(split[2], "b", b)
		|| !valueOf(split[3], "steps", stepText) || !valueOf(split[4], "pairs", pairText))
		return false;
	return readSteps(stepText, steps) && parseDecimal(pairText, std::numeric_limits<uint64_t>::max(), pairs)
		&& !a.empty() && !b.empty();
}

bool TournamentTally::readSprtLine(const std::string &line, double &elo0, double &elo1, double &alpha,
	double &beta)
{
	const std::vector<std::string> split = words(line);
	std::string text[4];
	// The verdict, ratio and bounds are left unread: the first two depend on the pairs counted so
	// far and change once parts are added up, and the bounds follow from alpha and beta.
	if(split.size() != 9 || split[0].compare(0, 5, "sprt=") != 0 || !valueOf(split[5], "elo0", text[0])
		|| !valueOf(split[6], "elo1", text[1]) || !valueOf(split[7], "alpha", text[2])
		|| !valueOf(split[8], "beta", text[3]))
		return false;
	return readReal(text[0], elo0) && readReal(text[1], elo1) && readReal(text[2], alpha) && readReal(text[3], beta);
}
