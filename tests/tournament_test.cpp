// The figures of velmor-sim's paired tournaments, against computations of
// our own: the rating difference and its interval from the pairs, the
// stopping rule on made-up result streams whose stopping point is worked
// out by hand, the round robin's ratings, the lines a run prints and reads
// back, the merge of parts played apart, and the progress line. Then the
// runner itself: its tournaments play the very matches its plain runs play,
// stop where the rule says, add up when played apart and show nothing of
// their progress off a terminal; and a match's record, played or replayed.

#include "support/TestSupport.h"

#include "content/DataDigest.h"
#include "match/Match.h"
#include "session/MatchSession.h"
#include "session/ReplayRecorder.h"
#include "sim/MatchRun.h"
#include "sim/Pentanomial.h"
#include "sim/ProgressLine.h"
#include "sim/RoundRobin.h"
#include "sim/Sprt.h"
#include "sim/TournamentMerge.h"
#include "sim/TournamentTally.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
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

namespace {
	using ToolRun = test::ProgramRun;

	class SimRunTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
		}

		ToolRun sim(const std::string &arguments)
		{
			return test::runProgram(dir.path(), "'" + test::binaryDir() + "/tools/velmor-sim' " + arguments);
		}

		// The lines of the output that start with the prefix.
		static std::vector<std::string> linesOf(const std::string &text, const std::string &prefix)
		{
			std::vector<std::string> found;
			for(const std::string &line : test::lines(text))
				if(line.compare(0, prefix.size(), prefix) == 0)
					found.push_back(line);
			return found;
		}

		test::TempDir dir;
	};
}

TEST_F(SimRunTest, ATournamentPlaysEachSeedWithBothColoursAsThePlainRunsPlayThem)
{
	const std::string play = "--steps 120000 --tournament normal easy --pairs 3 --seed 5";
	const ToolRun one = sim(play + " --jobs 1");
	ASSERT_EQ(0, one.code) << one.err;
	// Off a terminal, nothing but the lines.
	EXPECT_EQ("", one.err);
	const ToolRun two = sim(play + " --jobs 2");
	EXPECT_EQ(one.out, two.out);

	const std::vector<std::string> pairs = linesOf(one.out, "pair=");
	ASSERT_EQ(pairs.size(), 3u);
	int points = 0;
	for(uint32_t k = 0; k < 3; ++k)
	{
		const std::string seed = std::to_string(5 + k);
		const std::string asWhite = sim("--steps 120000 --seed " + seed + " --white normal --black easy").out;
		const std::string asBlack = sim("--steps 120000 --seed " + seed + " --white easy --black normal").out;
		// "seed=S step=T ... result=R"
		auto field = [](const std::string &line, const std::string &key) {
			const size_t at = line.find(key + "=") + key.size() + 1;
			return line.substr(at, line.find(' ', at) == std::string::npos ? std::string::npos : line.find(' ', at) - at);
		};
		auto outcome = [](const std::string &line, bool aIsWhite) {
			if(line.find("result=running") != std::string::npos)
				return std::string("unfinished");
			if(line.find("result=DRAW!") != std::string::npos)
				return std::string("draw");
			return (line.find("WHITE WINS") != std::string::npos) == aIsWhite ? std::string("win") : std::string("loss");
		};
		const std::string white = test::lines(asWhite)[0], black = test::lines(asBlack)[0];
		EXPECT_EQ(pairs[k], "pair=" + seed + " as_white=" + outcome(white, true) + " as_black=" + outcome(black, false)
			+ " steps=" + field(white, "step") + "," + field(black, "step"));
		points += (outcome(white, true) == "win") + (outcome(black, false) == "win");
	}
	const std::vector<std::string> closing = test::lines(one.out);
	EXPECT_EQ(closing.size(), 4u);
	const std::string counts = "tournament a=normal b=easy steps=120000 pairs=3 a_wins=" + std::to_string(points)
		+ " a_losses=" + std::to_string(6 - points) + " draws=0 unfinished=0 ";
	EXPECT_EQ(closing.back().substr(0, counts.size()), counts);
}

TEST_F(SimRunTest, TheStoppingRuleStopsWhereTheWorkedOutStreamStops)
{
	// Nobody commands either side, so both matches of a seed are one match:
	// 600 steps leave it unfinished, and every pair scores one point. Every
	// pair split stops the test at 25 pairs, taking H0 (see the streams
	// above).
	const ToolRun stopped = sim("--tournament none none --pairs 100 --steps 600 --sprt 0 40 0.05 0.05 --jobs 2");
	ASSERT_EQ(0, stopped.code) << stopped.err;
	EXPECT_EQ("", stopped.err);
	EXPECT_EQ(linesOf(stopped.out, "pair=").size(), 25u);
	EXPECT_EQ(linesOf(stopped.out, "sprt=")[0].substr(0, 35), "sprt=H0 pairs=25 llr=-3.035 lower=-");
	EXPECT_EQ(linesOf(stopped.out, "pair=").back(), "pair=25 as_white=unfinished as_black=unfinished steps=600,600");

	// Short of it, the run says it stopped at its pairs.
	const ToolRun short_ = sim("--tournament none none --pairs 10 --steps 600 --sprt 0 40 0.05 0.05");
	ASSERT_EQ(0, short_.code) << short_.err;
	EXPECT_EQ(linesOf(short_.out, "sprt=")[0].substr(0, 18), "sprt=none pairs=10");
	EXPECT_NE(std::string::npos, test::lines(short_.out).back().find(" elo=+0.0 elo_low=+0.0 elo_high=+0.0 "));
}

TEST_F(SimRunTest, TournamentsPlayedApartMergeIntoTheWholeRunAndARoundRobin)
{
	const std::string play = " --steps 120000 --jobs 1 --tournament hard easy";
	const ToolRun whole = sim("--seed 1 --pairs 4" + play);
	const ToolRun first = sim("--seed 1 --pairs 1" + play);
	const ToolRun second = sim("--seed 2 --pairs 3" + play);
	ASSERT_EQ(0, whole.code + first.code + second.code) << whole.err << first.err << second.err;
	test::writeFile(dir / "first.txt", first.out);
	test::writeFile(dir / "second.txt", second.out);
	const ToolRun merged = sim("--merge second.txt first.txt");
	ASSERT_EQ(0, merged.code) << merged.err;
	EXPECT_EQ(test::lines(whole.out).back() + "\n", merged.out);

	// A part cut short is refused, naming it.
	test::writeFile(dir / "cut.txt", first.out.substr(0, first.out.find("tournament")));
	const ToolRun cut = sim("--merge second.txt cut.txt");
	EXPECT_EQ(2, cut.code);
	EXPECT_EQ("", cut.out);
	EXPECT_EQ(0u, cut.err.find("velmor-sim: cut.txt: 1 pair lines after its last closing tournament line"))
		<< cut.err;

	// Three pairings of three levels: each its line, and a rating each.
	const ToolRun other = sim("--seed 1 --pairs 2 --steps 120000 --tournament easy none");
	const ToolRun third = sim("--seed 1 --pairs 2 --steps 120000 --tournament hard none");
	test::writeFile(dir / "other.txt", other.out);
	test::writeFile(dir / "third.txt", third.out);
	const ToolRun robin = sim("--merge first.txt second.txt other.txt third.txt");
	ASSERT_EQ(0, robin.code) << robin.err;
	const std::vector<std::string> lines = test::lines(robin.out);
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lines[0], test::lines(whole.out).back());
	EXPECT_EQ(lines[1], test::lines(other.out).back());
	EXPECT_EQ(lines[2], test::lines(third.out).back());
	EXPECT_EQ(lines[3].substr(0, 13), "ratings hard=");
	EXPECT_NE(std::string::npos, lines[3].find(" none=+0.0")) << lines[3];
}

TEST_F(SimRunTest, TheRecordOfAMatchSaysWhatItsLinesSay)
{
	const ToolRun run = sim("--seed 3 --white hard --black normal --steps 120000 --stats -");
	ASSERT_EQ(0, run.code) << run.err;
	const std::vector<std::string> lines = test::lines(run.out);
	ASSERT_GT(lines.size(), 10u);
	// "seed=3 step=T white=W black=B result=R", the summary, then the table.
	EXPECT_EQ(lines[2], "step,side,live_Pawn,live_Knight,live_Bishop,live_Rook,live_Queen,live_King,cells,money,"
		"lost,orders");
	int step = 0, white = 0, black = 0;
	ASSERT_EQ(std::sscanf(lines[0].c_str(), "seed=3 step=%d white=%d black=%d", &step, &white, &black), 3);
	int expectedStep = 0;
	int previousOrders[2] = {0, 0};
	for(size_t k = 3; k < lines.size(); ++k)
	{
		int sampleStep = 0, live[6], cells = 0, money = 0, lost = 0, orders = 0;
		char side[8] = "";
		ASSERT_EQ(std::sscanf(lines[k].c_str(), "%d,%5[A-Za-z],%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &sampleStep, side, &live[0],
			&live[1], &live[2], &live[3], &live[4], &live[5], &cells, &money, &lost, &orders), 12) << lines[k];
		const bool whiteRow = (k - 3) % 2 == 0;
		EXPECT_STREQ(side, whiteRow ? "White" : "Black");
		// Every 60 steps, and the step the match ended.
		EXPECT_EQ(sampleStep, k + 2 < lines.size() ? expectedStep : step) << lines[k];
		if(!whiteRow)
			expectedStep += 60;
		const int total = live[0] + live[1] + live[2] + live[3] + live[4] + live[5];
		if(k + 2 >= lines.size())
		{
			EXPECT_EQ(total, whiteRow ? white : black) << lines[k];
		}
		// Orders given so far never drop.
		EXPECT_GE(orders, previousOrders[whiteRow ? 0 : 1]);
		previousOrders[whiteRow ? 0 : 1] = orders;
	}
	// Hard and normal commanders gave orders.
	EXPECT_GT(previousOrders[0], 10);
	EXPECT_GT(previousOrders[1], 10);

	// The same table in a file, and nothing of it without --stats.
	const ToolRun toFile = sim("--stats record.csv --seed 3 --white hard --black normal --steps 120000");
	ASSERT_EQ(0, toFile.code) << toFile.err;
	EXPECT_EQ(toFile.out, lines[0] + "\n" + lines[1] + "\n");
	EXPECT_EQ(test::readFile(dir / "record.csv"), run.out.substr(run.out.find("step,")));
}

TEST_F(SimRunTest, AReplayTellsTheRecordOfTheMatchItRecorded)
{
	// The match velmor-sim plays with these commanders, recorded as the game
	// records it.
	const int32_t steps = 1500;
	{
		test::InDirectory here(dir.path());
		std::string problem;
		std::unique_ptr<Match> match = Match::load(9, problem);
		ASSERT_TRUE(match) << problem;
		std::unique_ptr<ReplayRecorder> recorder = ReplayRecorder::toFile(*match, "game.velmor-replay", dataDigest());
		ASSERT_TRUE(recorder);
		MatchSession session(std::move(match));
		session.record(std::move(recorder));
		playMatch(session, Strength::Hard, Strength::Easy, steps);
	}
	const ToolRun played = sim("--seed 9 --white hard --black easy --steps 1500 --stats -");
	const ToolRun replayed = sim("--replay game.velmor-replay --stats - --dump pieces.csv");
	ASSERT_EQ(0, played.code) << played.err;
	ASSERT_EQ(0, replayed.code) << replayed.err;
	EXPECT_EQ(test::lines(replayed.out)[0].substr(0, 27), "replay game.velmor-replay: ");
	const std::string table = played.out.substr(played.out.find("step,"));
	EXPECT_EQ(replayed.out.substr(replayed.out.find("step,")), table);
	EXPECT_GT(test::lines(table).size(), 50u);

	// A record never goes over the replay it reads.
	const std::string replay = test::readFile(dir / "game.velmor-replay");
	const ToolRun over = sim("--replay game.velmor-replay --stats ./game.velmor-replay");
	EXPECT_EQ(2, over.code);
	EXPECT_NE(std::string::npos, over.err.find("--stats \"./game.velmor-replay\" would write over the replay it reads"));
	EXPECT_EQ(replay, test::readFile(dir / "game.velmor-replay"));
}
