// The figures of velmor-sim's paired tournaments, against computations of
// our own: the rating difference and its interval from the pairs, the
// stopping rule on made-up result streams whose stopping point is worked
// out by hand, the round robin's ratings, the lines a run prints and reads
// back, the merge of parts played apart, and the progress line.

#include "sim/Pentanomial.h"
#include "sim/ProgressLine.h"
#include "sim/RoundRobin.h"
#include "sim/Sprt.h"
#include "sim/TournamentMerge.h"
#include "sim/TournamentTally.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {
	const double infinity = std::numeric_limits<double>::infinity();

	Pentanomial pentanomialOf(const std::vector<uint64_t> &counts)
	{
		Pentanomial pairs;
		for(int k = 0; k < 5; ++k)
			for(uint64_t i = 0; i < counts[static_cast<size_t>(k)]; ++i)
				pairs.add(k);
		return pairs;
	}

	// The same figures the long way: every pair's mean score listed, the
	// mean and the spread of the list, and the Elo of a score by the natural
	// logarithm.
	EloRange referenceElo(const std::vector<uint64_t> &counts)
	{
		std::vector<double> scores;
		for(int k = 0; k < 5; ++k)
			scores.insert(scores.end(), counts[static_cast<size_t>(k)], k / 4.0);
		double mean = 0.0;
		for(double s : scores)
			mean += s / static_cast<double>(scores.size());
		double squares = 0.0;
		for(double s : scores)
			squares += (s - mean) * (s - mean);
		const double error = std::sqrt(squares / static_cast<double>(scores.size())) / std::sqrt(double(scores.size()));
		auto elo = [](double s) {
			return s <= 0.0 ? -infinity : s >= 1.0 ? infinity : 400.0 / std::log(10.0) * std::log(s / (1.0 - s));
		};
		return EloRange{elo(mean), elo(mean - 1.96 * error), elo(mean + 1.96 * error)};
	}

	void expectNear(double expected, double actual, const std::string &what)
	{
		if(std::isinf(expected))
			EXPECT_EQ(expected, actual) << what;
		else
			EXPECT_NEAR(expected, actual, 0.05) << what;
	}
}

TEST(PentanomialTest, RatingAndIntervalAgreeWithTheReference)
{
	struct Case {
		const char *what;
		// Pairs by A's points: 0, 1/2, 1, 3/2, 2.
		std::vector<uint64_t> counts;
		double score;
		// Worked out by hand (-400 log10(1 / s - 1), s +- 1.96 standard
		// errors of the pairs' mean), to a tenth.
		double elo, low, high;
	};
	const Case cases[] = {
		{"every match drawn", {0, 0, 10, 0, 0}, 0.5, 0.0, 0.0, 0.0},
		{"every pair a win and a draw", {0, 0, 0, 10, 0}, 0.75, 190.8, 190.8, 190.8},
		{"75%: half the pairs won, half split", {0, 0, 50, 0, 50}, 0.75, 190.8, 148.0, 239.7},
		{"75%: three pairs won for one lost", {10, 0, 0, 0, 30}, 0.75, 190.8, 82.0, 353.1},
		{"even, spread", {5, 10, 20, 10, 5}, 0.5, 0.0, -53.2, 53.2},
		{"72%", {1, 4, 10, 20, 15}, 0.72, 164.1, 108.5, 228.9},
		{"25%, its top end past 0", {3, 0, 0, 0, 1}, 0.25, -190.8, -infinity, 126.4},
		// Every pair won: no finite rating; the low end is where 20 pairs
		// all won would happen 2.5% of the time, 0.025^(1/20) = 0.8318.
		{"20 pairs all won", {0, 0, 0, 0, 20}, 1.0, infinity, 277.4, infinity},
		{"20 pairs all lost", {20, 0, 0, 0, 0}, 0.0, -infinity, -infinity, -277.4},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		const Pentanomial pairs = pentanomialOf(c.counts);
		EXPECT_DOUBLE_EQ(pairs.score(), c.score);
		const EloRange range = pairs.elo();
		expectNear(c.elo, range.elo, "elo");
		expectNear(c.low, range.low, "low");
		expectNear(c.high, range.high, "high");
		// Where the normal interval holds, the long way agrees.
		if(c.score > 0.0 && c.score < 1.0)
		{
			const EloRange reference = referenceElo(c.counts);
			expectNear(reference.elo, range.elo, "reference elo");
			expectNear(reference.low, range.low, "reference low");
			expectNear(reference.high, range.high, "reference high");
		}
	}
	EXPECT_EQ(Pentanomial::eloText(pentanomialOf({0, 0, 0, 10, 0}).elo().elo), "+190.8");
	EXPECT_EQ(Pentanomial::eloText(pentanomialOf({0, 0, 10, 0, 0}).elo().elo), "+0.0");
}

TEST(PentanomialTest, EloAndScoreAreEachOthersInverse)
{
	for(double elo : {-800.0, -190.8, -1.0, 0.0, 3.5, 100.0, 400.0})
		EXPECT_NEAR(Pentanomial::eloOf(Pentanomial::scoreOf(elo)), elo, 1e-9);
	EXPECT_DOUBLE_EQ(Pentanomial::scoreOf(400.0), 10.0 / 11.0);
	EXPECT_EQ(Pentanomial::eloText(infinity), "+inf");
	EXPECT_EQ(Pentanomial::eloText(-infinity), "-inf");
	EXPECT_EQ(Pentanomial::eloText(-0.04), "+0.0");
	EXPECT_EQ(Pentanomial::eloText(-12.25), "-12.2");
}

TEST(SprtTest, StopsWhereTheStreamsWorkedOutByHandStop)
{
	// s0 and s1 are the scores of elo0 and elo1 (at 0 and 40: 0.5 and
	// 0.557312). Where every pair scores the same x, the closest
	// distribution of mean s puts the rest at 0 (x > s: share s / x) or at
	// 1 (x < s: share (1 - s) / (1 - x)), so each pair adds
	//   log(s1 / s0) = +0.108516 when x > s1 > s0 (0.75 and 1 alike),
	//   log((1 - s1) / (1 - s0)) = -0.121743 when x <= s0;
	// the bounds at alpha = beta = 0.05 are -+log(19) = -+2.944439, reached
	// after 27.13 and 24.19 pairs: 28 and 25. Pairs of 3/2 and 1/2 points
	// in turn have the mean s0: each two pairs add log(2 (s1 - 1/4)) +
	// log(2 (3/4 - s1)) = -0.053990, reaching -2.944439 at 110 pairs (109.07
	// pairs' worth after 108). Won and lost pairs in turn, tested between
	// -20 and +20, stay at 0 for good.
	struct Case {
		const char *what;
		std::function<int(int)> stream;
		double elo0, elo1, alpha, beta;
		int limit;
		int pairs;
		Sprt::Verdict verdict;
	};
	const Case cases[] = {
		{"every pair won", [](int) { return 4; }, 0, 40, 0.05, 0.05, 200, 28, Sprt::Verdict::H1},
		{"every pair a win and a draw", [](int) { return 3; }, 0, 40, 0.05, 0.05, 200, 28, Sprt::Verdict::H1},
		{"every pair split", [](int) { return 2; }, 0, 40, 0.05, 0.05, 200, 25, Sprt::Verdict::H0},
		{"every pair lost", [](int) { return 0; }, 0, 40, 0.05, 0.05, 200, 25, Sprt::Verdict::H0},
		{"3/2 and 1/2 in turn", [](int i) { return i % 2 ? 1 : 3; }, 0, 40, 0.05, 0.05, 1000, 110,
			Sprt::Verdict::H0},
		// log(0.8 / 0.1) = 2.079442: 19.16 pairs' worth.
		{"every pair won, alpha 0.1, beta 0.2", [](int) { return 4; }, 0, 40, 0.1, 0.2, 200, 20, Sprt::Verdict::H1},
		{"won and lost in turn, -20 against +20", [](int i) { return i % 2 ? 0 : 4; }, -20, 20, 0.05, 0.05, 300, 300,
			Sprt::Verdict::Continue},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		const Sprt test(c.elo0, c.elo1, c.alpha, c.beta);
		EXPECT_NEAR(test.upper(), std::log((1 - c.beta) / c.alpha), 1e-12);
		EXPECT_NEAR(test.lower(), std::log(c.beta / (1 - c.alpha)), 1e-12);
		Pentanomial pairs;
		int stoppedAt = c.limit;
		Sprt::Verdict verdict = Sprt::Verdict::Continue;
		for(int i = 0; i < c.limit; ++i)
		{
			pairs.add(c.stream(i));
			verdict = test.verdict(pairs);
			if(verdict != Sprt::Verdict::Continue)
			{
				stoppedAt = i + 1;
				break;
			}
		}
		EXPECT_EQ(stoppedAt, c.pairs);
		EXPECT_EQ(verdict, c.verdict);
	}
}

TEST(SprtTest, ItsRatioGrowsAsWorkedOutForOneKindOfPair)
{
	// Every pair won: n log(s1 / s0) after n pairs, a thousandth of a pair
	// of each other kind making no difference worth a hundredth.
	const Sprt test(0, 40, 0.05, 0.05);
	Pentanomial pairs;
	for(int n = 1; n <= 30; ++n)
	{
		pairs.add(4);
		EXPECT_NEAR(test.llr(pairs), n * std::log(Pentanomial::scoreOf(40) / 0.5), 0.01) << n << " pairs";
	}
	EXPECT_EQ(test.llr(Pentanomial()), 0.0);
}

TEST(RoundRobinTest, RatesTwoPlayersByTheirScoreWithTwoDrawsAdded)
{
	// 75 points of 100 matches, with two drawn matches added: 76 to 26.
	RoundRobin robin;
	robin.add("strong", "weak", 75, 100);
	const auto rated = robin.ratings();
	ASSERT_EQ(rated.size(), 2u);
	EXPECT_EQ(rated[0].first, "strong");
	EXPECT_EQ(rated[0].second, 0.0);
	EXPECT_NEAR(rated[1].second, -400.0 * std::log10(76.0 / 26.0), 1e-6);
}

TEST(RoundRobinTest, RatesEveryPlayerOnOneScaleAndKeepsASweepFinite)
{
	// Ratings 0, 100, 300 give expected scores that the made-up results
	// follow exactly (over many matches, so the two added draws weigh
	// little): the ratings come back within a point or two.
	const double r[] = {0.0, 100.0, 300.0};
	const char *names[] = {"a", "b", "c"};
	RoundRobin robin;
	const double matches = 1e6;
	for(int i = 0; i < 3; ++i)
		for(int j = i + 1; j < 3; ++j)
			robin.add(names[i], names[j], matches * Pentanomial::scoreOf(r[i] - r[j]), matches);
	const auto rated = robin.ratings();
	for(int i = 0; i < 3; ++i)
		EXPECT_NEAR(rated[static_cast<size_t>(i)].second, r[i], 0.1) << names[i];
	EXPECT_TRUE(robin.connected());

	// One side won every match of every pairing: finite all the same.
	RoundRobin sweep;
	sweep.add("hard", "normal", 40, 40);
	sweep.add("normal", "easy", 40, 40);
	sweep.add("hard", "easy", 40, 40);
	const auto swept = sweep.ratings();
	EXPECT_TRUE(std::isfinite(swept[1].second) && std::isfinite(swept[2].second));
	EXPECT_LT(swept[1].second, 0.0);
	EXPECT_LT(swept[2].second, swept[1].second);

	RoundRobin apart;
	apart.add("a", "b", 1, 2);
	apart.add("c", "d", 1, 2);
	EXPECT_FALSE(apart.connected());
}

TEST(TournamentTallyTest, APairLineReadsBackAsWritten)
{
	struct Case {
		MatchResult white, black;
		PairOutcome asWhite, asBlack;
		int halfPoints;
	};
	// The first match has A as White, the second A as Black.
	const Case cases[] = {
		{MatchResult::WhiteWins, MatchResult::BlackWins, PairOutcome::Win, PairOutcome::Win, 4},
		{MatchResult::WhiteWins, MatchResult::WhiteWins, PairOutcome::Win, PairOutcome::Loss, 2},
		{MatchResult::BlackWins, MatchResult::Draw, PairOutcome::Loss, PairOutcome::Draw, 1},
		{MatchResult::Running, MatchResult::BlackWins, PairOutcome::Unfinished, PairOutcome::Win, 3},
		{MatchResult::BlackWins, MatchResult::WhiteWins, PairOutcome::Loss, PairOutcome::Loss, 0},
	};
	uint32_t seed = 4294967290u;
	for(const Case &c : cases)
	{
		PairResult pair;
		pair.seed = seed++;
		pair.asWhite = TournamentTally::outcomeFor(c.white, true);
		pair.asBlack = TournamentTally::outcomeFor(c.black, false);
		pair.whiteSteps = 2147483647;
		pair.blackSteps = 12;
		EXPECT_EQ(pair.asWhite, c.asWhite);
		EXPECT_EQ(pair.asBlack, c.asBlack);
		EXPECT_EQ(pair.halfPoints(), c.halfPoints);
		const std::string line = TournamentTally::pairLine(pair);
		PairResult back;
		ASSERT_TRUE(TournamentTally::readPairLine(line, back)) << line;
		EXPECT_EQ(TournamentTally::pairLine(back), line);
	}
	EXPECT_EQ(TournamentTally::pairLine(PairResult{7, PairOutcome::Win, PairOutcome::Draw, 2441, 3000}),
		"pair=7 as_white=win as_black=draw steps=2441,3000");
	PairResult ignored;
	for(const char *bad : {"pair=7 as_white=win as_black=draw steps=2441", "pair=7 as_white=won as_black=draw steps=1,2",
			"pair=-7 as_white=win as_black=draw steps=1,2", "pair=7 as_white=win as_black=draw steps=1,2 more",
			"pair=7  as_white=win as_black=draw steps=1,2", "seed=7 step=1 white=1 black=1 result=running"})
		EXPECT_FALSE(TournamentTally::readPairLine(bad, ignored)) << bad;
}

TEST(TournamentTallyTest, TheClosingLineSaysWhatThePairsGave)
{
	TournamentTally tally("hard", "normal", 120000);
	tally.useSprt(Sprt(0, 40, 0.05, 0.05));
	// 3 pairs won, 1 split, 1 with an unfinished match and a loss.
	const PairResult pairs[] = {
		{1, PairOutcome::Win, PairOutcome::Win, 2400, 2500},
		{2, PairOutcome::Win, PairOutcome::Win, 2401, 2501},
		{3, PairOutcome::Win, PairOutcome::Win, 2402, 2502},
		{4, PairOutcome::Win, PairOutcome::Loss, 2403, 2503},
		{5, PairOutcome::Unfinished, PairOutcome::Loss, 120000, 2504},
	};
	for(const PairResult &pair : pairs)
		tally.add(pair);
	// Score (12 + 2 + 1) / 20 = 0.75.
	const EloRange elo = pentanomialOf({0, 1, 1, 0, 3}).elo();
	EXPECT_EQ(tally.summaryLine(), "tournament a=hard b=normal steps=120000 pairs=5 a_wins=7 a_losses=2 draws=0"
		" unfinished=1 score=75.0% elo=+190.8 elo_low=" + Pentanomial::eloText(elo.low) + " elo_high="
		+ Pentanomial::eloText(elo.high) + " pairs_won=60.0% pairs_drawn=20.0% pairs_lost=20.0%"
		" pentanomial=0,1,1,0,3");
	const std::string sprt = tally.sprtLine();
	EXPECT_EQ(sprt.substr(0, 18), "sprt=none pairs=5 ");
	double elo0 = 1, elo1 = 1, alpha = 1, beta = 1;
	ASSERT_TRUE(TournamentTally::readSprtLine(sprt, elo0, elo1, alpha, beta)) << sprt;
	EXPECT_EQ(elo0, 0.0);
	EXPECT_EQ(elo1, 40.0);
	EXPECT_EQ(alpha, 0.05);
	EXPECT_EQ(beta, 0.05);
	std::string a, b;
	int32_t steps = 0;
	uint64_t count = 0;
	ASSERT_TRUE(TournamentTally::readSummaryLine(tally.summaryLine(), a, b, steps, count));
	EXPECT_EQ(a + " " + b + " " + std::to_string(steps) + " " + std::to_string(count), "hard normal 120000 5");
}

namespace {
	// A run's output as velmor-sim prints it.
	std::string runText(const std::string &a, const std::string &b, const std::vector<PairResult> &pairs,
		int32_t steps = 120000, const Sprt *sprt = nullptr)
	{
		TournamentTally tally(a, b, steps);
		if(sprt)
			tally.useSprt(*sprt);
		std::string text;
		for(const PairResult &pair : pairs)
		{
			tally.add(pair);
			text += TournamentTally::pairLine(pair) + "\n";
		}
		if(sprt)
			text += tally.sprtLine() + "\n";
		return text + tally.summaryLine() + "\n";
	}

	std::vector<PairResult> madeUpPairs(uint32_t first, uint32_t count)
	{
		std::vector<PairResult> pairs;
		for(uint32_t seed = first; seed < first + count; ++seed)
			pairs.push_back(PairResult{seed, seed % 3 ? PairOutcome::Win : PairOutcome::Loss,
				seed % 5 ? PairOutcome::Win : PairOutcome::Draw, int32_t(1000 + seed), int32_t(2000 + seed)});
		return pairs;
	}

	bool mergeTexts(TournamentMerge &merge, const std::vector<std::string> &texts)
	{
		for(size_t k = 0; k < texts.size(); ++k)
		{
			std::istringstream in(texts[k]);
			if(!merge.add(in, "part" + std::to_string(k)))
				return false;
		}
		return true;
	}

	std::string lastLine(const std::string &text)
	{
		const size_t end = text.find_last_not_of('\n');
		return text.substr(text.rfind('\n', end) + 1, end - text.rfind('\n', end));
	}
}

TEST(TournamentMergeTest, PartsPlayedApartGiveTheFiguresOfOneRun)
{
	const Sprt rule(0, 40, 0.05, 0.05);
	const std::vector<PairResult> all = madeUpPairs(1, 30);
	const std::string whole = runText("hard", "normal", all, 120000, &rule);
	// In three parts, out of order, one of them two runs in one file.
	const std::string first = runText("hard", "normal", madeUpPairs(1, 10), 120000, &rule);
	const std::string second = runText("hard", "normal", madeUpPairs(11, 10), 120000, &rule);
	const std::string third = runText("hard", "normal", madeUpPairs(21, 10), 120000, &rule);
	TournamentMerge merge;
	ASSERT_TRUE(mergeTexts(merge, {third, first + second})) << merge.problem();
	const std::vector<std::string> lines = merge.lines();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0] + "\n" + lines[1] + "\n", whole.substr(whole.find("sprt=")));
}

TEST(TournamentMergeTest, RefusesASumThatWouldMislead)
{
	const std::string part = runText("hard", "normal", madeUpPairs(1, 4));
	const std::string cut = part.substr(0, part.find("tournament"));
	std::string miscounted = part;
	miscounted.erase(0, miscounted.find('\n') + 1);
	const Sprt rule(0, 40, 0.05, 0.05);
	struct Case {
		const char *what;
		std::vector<std::string> texts;
		std::string problem;
	};
	const Case cases[] = {
		{"a part cut short", {part, cut}, "part1: 4 pair lines after its last closing tournament line: a run cut short"},
		{"a pair line missing", {miscounted}, "part0:4: closes 4 pairs, but 3 pair lines come before it"},
		{"a part given twice", {part, part}, "part1:5: the pair of seed 1 of hard against normal is counted twice"},
		{"other steps", {part, runText("hard", "normal", madeUpPairs(5, 2), 60000)},
			"part1:3: hard against normal with --steps 60000, but with --steps 120000 in part0"},
		{"another stopping rule", {part, runText("hard", "normal", madeUpPairs(5, 2), 120000, &rule)},
			"part1:4: hard against normal with another stopping rule than in part0"},
		{"a broken pair line", {"pair=x"}, "part0:1: not a pair line: \"pair=x\""},
		{"nothing", {""}, "part0: holds no closing tournament line"},
		{"a bad closing line", {"tournament a=hard b= steps=1 pairs=0"},
			"part0:1: not a closing tournament line: \"tournament a=hard b= steps=1 pairs=0\""},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		TournamentMerge merge;
		EXPECT_FALSE(mergeTexts(merge, c.texts));
		EXPECT_EQ(merge.problem(), c.problem);
	}
}

TEST(TournamentMergeTest, SeveralPairingsGetRatingsOnOneScale)
{
	// Made up so that each pairing's score is a round share.
	auto pairsScoring = [](uint32_t wonPairs, uint32_t splitPairs) {
		std::vector<PairResult> pairs;
		for(uint32_t k = 0; k < wonPairs + splitPairs; ++k)
			pairs.push_back(PairResult{k + 1, PairOutcome::Win, k < wonPairs ? PairOutcome::Win : PairOutcome::Loss,
				100, 100});
		return pairs;
	};
	TournamentMerge merge;
	ASSERT_TRUE(mergeTexts(merge, {runText("easy", "none", pairsScoring(10, 10)),
		runText("normal", "easy", pairsScoring(10, 10)), runText("normal", "none", pairsScoring(16, 4))}))
		<< merge.problem();
	const std::vector<std::string> lines = merge.lines();
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lastLine(runText("easy", "none", pairsScoring(10, 10))), lines[0]);
	RoundRobin robin;
	robin.add("easy", "none", 30, 40);
	robin.add("normal", "easy", 30, 40);
	robin.add("normal", "none", 36, 40);
	std::string expected = "ratings";
	auto rated = robin.ratings();
	// easy 0, none below, normal above: strongest first, the weakest at 0.
	const double none = rated[1].second;
	expected += " normal=" + Pentanomial::eloText(rated[2].second - none) + " easy="
		+ Pentanomial::eloText(rated[0].second - none) + " none=+0.0";
	EXPECT_EQ(lines[3], expected);
}

TEST(ProgressLineTest, SaysHowFarHowFastAndHowLong)
{
	struct Case {
		ProgressFigures figures;
		std::string text;
	};
	ProgressFigures first;
	first.total = 200;
	ProgressFigures halfway = first;
	halfway.done = 46;
	halfway.seconds = 25.0;
	ProgressFigures slow = halfway;
	slow.seconds = 4600.0;
	ProgressFigures fast = halfway;
	fast.seconds = 2.0;
	ProgressFigures tournament = halfway;
	tournament.tournament = true;
	tournament.player = "hard";
	tournament.wins = 30;
	tournament.losses = 14;
	tournament.draws = 2;
	tournament.elo = EloRange{126.34, 80.08, 170.2};
	ProgressFigures none = first;
	none.tournament = true;
	none.player = "easy";
	const Case cases[] = {
		{first, "0/200 matches"},
		// 1.84 a second, 154 left: 83.7 s.
		{halfway, "46/200 matches, 1.84/s, 1:24 left"},
		{slow, "46/200 matches, 0.01/s, 4:16:40 left"},
		{fast, "46/200 matches, 23.0/s, 0:07 left"},
		{tournament, "46/200 matches, 1.84/s, 1:24 left, hard 30-14-2 (67.4%), Elo +126.3 [+80.1, +170.2]"},
		{none, "0/200 matches, easy 0-0-0"},
	};
	for(const Case &c : cases)
		EXPECT_EQ(ProgressLine::text(c.figures), c.text);
	EXPECT_EQ(ProgressLine::duration(0.0), "0:00");
	EXPECT_EQ(ProgressLine::duration(59.2), "1:00");
	EXPECT_EQ(ProgressLine::duration(3725.0), "1:02:05");
}

TEST(ProgressLineTest, WritesOnlyWhenShownAndWipesItselfBeforeAResultLine)
{
	ProgressFigures figures;
	figures.total = 10;
	figures.done = 3;
	figures.seconds = 3.0;
	{
		std::ostringstream out;
		ProgressLine hidden(out, false);
		hidden.update(figures);
		hidden.clear();
		hidden.redraw();
		EXPECT_EQ(out.str(), "");
	}
	std::ostringstream out;
	{
		ProgressLine line(out, true, 20);
		line.update(figures);
		// Cut to the terminal's 20 columns, less one.
		const std::string drawn = "\r3/10 matches, 1.00/";
		EXPECT_EQ(out.str(), drawn);
		line.clear();
		EXPECT_EQ(out.str(), drawn + "\r" + std::string(19, ' ') + "\r");
		// Wiped: the next figures show at once.
		figures.done = 4;
		line.update(figures);
		EXPECT_EQ(out.str().substr(out.str().size() - 20), "\r4/10 matches, 1.33/");
	}
	// Gone: the line wiped once more, for whatever comes after.
	EXPECT_EQ(out.str().substr(out.str().size() - 21), "\r" + std::string(19, ' ') + "\r");
}
