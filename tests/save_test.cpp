// Saves: a match saved and loaded goes on exactly as the match that was never
// saved, at any moment (the start, the middle, right after an order or a
// sale, with orders waiting, after the end); a save holds its history, so it
// can be checked against its own orders and recorded on as one replay; a
// damaged save is refused for its reason before anything is made of it; and
// a save is written whole or not at all.

#include "support/TestSupport.h"

#include "commander/Commander.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "foundation/WholeFile.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/MatchStats.h"
#include "match/StateHash.h"
#include "session/MatchSession.h"
#include "session/ReplayFormat.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/ReplayRecorder.h"
#include "session/SaveFields.h"
#include "session/SaveFile.h"
#include "session/SaveFormat.h"
#include "session/SaveReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	const CellRect everywhere{0, 0, 401, 281};

	// A save's text with its checksum line made anew, as if the edited text
	// had been written so: the damage then shows past the checksum.
	std::string resealed(std::string text)
	{
		const size_t last = text.rfind("checksum ");
		if(last != std::string::npos)
			text.erase(last);
		Fnv1a checksum;
		checksum.addBytes(text.data(), text.size());
		return text + "checksum " + Fnv1a::hex(checksum.value()) + "\n";
	}

	// The text with its hash line made anew from the state it holds, and
	// resealed: a number edited in range then loads. A text that holds no
	// state comes back as it was.
	std::string rehashed(const std::string &text)
	{
		SaveReader reader(text, "edited");
		std::string problem;
		std::unique_ptr<Match> match;
		SaveContents contents;
		if(!reader.readHead() || !(match = Match::load(reader.seed(), problem, "Resources"))
			|| !reader.readBody(match->chessSet(), contents) || !match->restore(contents.match).empty())
			return text;
		const size_t hash = text.rfind("\nhash ") + 1;
		const size_t end = text.find('\n', hash);
		return resealed(text.substr(0, hash) + "hash " + std::to_string(match->steps()) + " "
			+ Fnv1a::hex(stateHash(*match)) + text.substr(end));
	}

	// The save's lines, each without its line break, and back.
	std::vector<std::string> linesOf(const std::string &text)
	{
		return test::lines(text);
	}

	std::string joined(const std::vector<std::string> &lines)
	{
		std::string text;
		for(const std::string &line : lines)
			text += line + "\n";
		return text;
	}

	std::vector<std::string> wordsOf(const std::string &line)
	{
		return test::words(line);
	}

	std::string lineOf(const std::vector<std::string> &words)
	{
		std::string line;
		for(const std::string &word : words)
			line += (line.empty() ? "" : " ") + word;
		return line;
	}

	// The index of the first line that starts with the key.
	size_t lineStarting(const std::vector<std::string> &lines, const std::string &key)
	{
		for(size_t k = 0; k < lines.size(); ++k)
			if(lines[k].compare(0, key.size(), key) == 0)
				return k;
		ADD_FAILURE() << "no line starts with " << key;
		return 0;
	}

	// The indices of the piece records of live pieces.
	std::vector<size_t> livePieceLines(const std::vector<std::string> &lines)
	{
		std::vector<size_t> live;
		const size_t head = lineStarting(lines, "pieces ");
		const size_t count = std::stoul(wordsOf(lines[head])[1]);
		for(size_t k = head + 1; k <= head + count; ++k)
			if(wordsOf(lines[k])[6] == "0")
				live.push_back(k);
		return live;
	}

	// The text with one word of the line that starts with the key changed.
	std::string withWord(const std::string &text, const std::string &key, size_t word, const std::string &value)
	{
		std::vector<std::string> lines = linesOf(text);
		std::vector<std::string> words = wordsOf(lines[lineStarting(lines, key)]);
		words[word] = value;
		lines[lineStarting(lines, key)] = lineOf(words);
		return resealed(joined(lines));
	}

	// Each step's hash of a session played on for that many steps, and of the
	// whole state at the end.
	struct Played {
		std::vector<uint64_t> hashes;
		MatchState end;
		std::string saved;
	};

	Played playOn(MatchSession &session, int32_t steps)
	{
		Played played;
		for(int32_t i = 0; i < steps && session.running(); ++i)
		{
			session.advance();
			played.hashes.push_back(stateHash(session.match()));
		}
		played.end = session.match().state();
		played.saved = SaveFormat::text(session, SaveView(), dataDigest());
		return played;
	}

	class SaveTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
		}

		std::unique_ptr<MatchSession> start(uint32_t seed)
		{
			std::string problem;
			std::unique_ptr<Match> match = Match::load(seed, problem);
			EXPECT_TRUE(match) << problem;
			return std::make_unique<MatchSession>(std::move(match));
		}

		// Seed 6 played to step 1,500 by a normal commander on White and a
		// hard one on Black: a board of every type, money, bought levels and
		// commanders' plans under way, every kind of number a save holds.
		std::unique_ptr<MatchSession> playedByCommanders()
		{
			std::unique_ptr<MatchSession> session = start(6);
			session->seatCommander(Side::White, Strength::Normal);
			session->seatCommander(Side::Black, Strength::Hard);
			for(int i = 0; i < 1500; ++i)
				session->advance();
			return session;
		}

		static std::string textOf(const MatchSession &session, const SaveView &view = SaveView())
		{
			return SaveFormat::text(session, view, dataDigest());
		}

		LoadedSave load(const std::string &text)
		{
			return loadSaveText(text, "game.velmor-save", "Resources");
		}

		// Saves the session, loads the save, and checks that the loaded one
		// holds the same state and writes the same save again.
		std::unique_ptr<MatchSession> saveAndLoad(const MatchSession &session)
		{
			const std::string text = textOf(session);
			LoadedSave loaded = load(text);
			EXPECT_TRUE(loaded.session) << loaded.problem;
			if(!loaded.session)
				return nullptr;
			EXPECT_TRUE(loaded.session->match().state() == session.match().state());
			EXPECT_TRUE(textOf(*loaded.session) == text);
			return std::move(loaded.session);
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
	};
}

// The match's state taken over by a fresh match of the same seed: the same
// records, and a board whose every cell holds the same occupant and cover as
// the board the pieces were placed and moved on.
TEST_F(SaveTest, AMatchTakesOverAStateWithTheBoardWorkedOutAgain)
{
	std::unique_ptr<MatchSession> session = start(11);
	session->seatCommander(Side::White, Strength::Hard);
	session->seatCommander(Side::Black, Strength::Normal);
	for(int i = 0; i < 1500; ++i)
		session->advance();
	const Match &played = session->match();

	std::string problem;
	std::unique_ptr<Match> fresh = Match::load(11, problem);
	ASSERT_EQ(fresh->restore(played.state()), "");
	EXPECT_TRUE(fresh->state() == played.state());
	EXPECT_EQ(stateHash(*fresh), stateHash(played));
	for(int cell = 0; cell < Board::cellCount; ++cell)
	{
		ASSERT_EQ(fresh->board().occupantAt(cell), played.board().occupantAt(cell)) << "cell " << cell;
		ASSERT_EQ(fresh->board().whiteCoverAt(cell), played.board().whiteCoverAt(cell)) << "cell " << cell;
		ASSERT_EQ(fresh->board().blackCoverAt(cell), played.board().blackCoverAt(cell)) << "cell " << cell;
		ASSERT_EQ(fresh->board().sidesAt(cell), played.board().sidesAt(cell)) << "cell " << cell;
	}
	EXPECT_EQ(fresh->counted(Side::White), played.counted(Side::White));
	EXPECT_EQ(fresh->lost(Side::Black), played.lost(Side::Black));
	EXPECT_GT(played.lost(Side::Black) + played.lost(Side::White), 0);
}

// A state that can be no match here is refused whole: the match stays as it
// was.
TEST_F(SaveTest, AMatchRefusesAStateThatCanBeNoMatchAndStaysAsItWas)
{
	std::unique_ptr<MatchSession> session = start(4);
	for(int i = 0; i < 300; ++i)
		session->advance();
	const MatchState good = session->match().state();
	size_t live = 0;
	while(good.pieces[live].dead || static_cast<int32_t>(live) == good.kings[0]
		|| static_cast<int32_t>(live) == good.kings[1])
		++live;
	size_t otherLive = live + 1;
	while(good.pieces[otherLive].dead)
		++otherLive;
	size_t dead = 0;
	while(!good.pieces[dead].dead)
		++dead;

	struct Case {
		const char *name;
		std::function<void(MatchState &)> damage;
		const char *reason;
	};
	const Case cases[] = {
		{"off the board", [&](MatchState &s) { s.pieces[live].x = Board::width; }, "stands off the board, at (400, "},
		{"below the board", [&](MatchState &s) { s.pieces[live].y = -1; }, "stands off the board"},
		{"two on a cell", [&](MatchState &s) {
			s.pieces[live].x = s.pieces[otherLive].x;
			s.pieces[live].y = s.pieces[otherLive].y;
		}, "stand on one cell"},
		{"unknown type", [&](MatchState &s) { s.pieces[live].type = 6; }, "which the data set lacks (it has 6 types)"},
		{"live without type", [&](MatchState &s) { s.pieces[live].type = -1; }, "is live but holds no piece"},
		{"record out of its slot", [&](MatchState &s) { s.pieces[live].slot += 1; }, "says it is slot"},
		{"unknown behaviour", [&](MatchState &s) { s.settings[1][2].behaviour = 5; }, "which the data set lacks (it has 5 behaviours)"},
		{"settings too short", [&](MatchState &s) { s.settings[0].pop_back(); }, "White's settings are for 5 types"},
		{"king's slot", [&](MatchState &s) { s.kings[0] = static_cast<int32_t>(live); }, "holds no White king"},
		{"king past the records", [&](MatchState &s) { s.kings[1] = 1 << 30; }, "holds no Black king"},
		{"free slot live", [&](MatchState &s) { s.freeSlots.push_back(static_cast<int32_t>(live)); }, "holds a live piece"},
		{"free slot twice", [&](MatchState &s) { s.freeSlots.push_back(s.freeSlots.front()); }, "is listed twice"},
		{"free slot past", [&](MatchState &s) { s.freeSlots.push_back(static_cast<int32_t>(s.pieces.size())); }, "is no record's"},
		{"generator", [&](MatchState &s) { s.random.rear = 31; }, "rear position 31"},
		{"seed", [&](MatchState &s) { s.seed = 5; }, "of seed 5"},
	};
	ASSERT_TRUE(good.pieces[dead].dead);
	for(const Case &each : cases)
	{
		SCOPED_TRACE(each.name);
		std::string problem;
		std::unique_ptr<Match> match = Match::load(4, problem);
		const MatchState before = match->state();
		MatchState damaged = good;
		each.damage(damaged);
		const std::string reason = match->restore(damaged);
		EXPECT_NE(reason.find(each.reason), std::string::npos) << reason;
		EXPECT_TRUE(match->state() == before);
	}
}

// What a commander remembers goes over whole: a commander made anew on the
// same match and handed the state gives the same orders from then on.
TEST_F(SaveTest, ACommanderTakesOverAStateAndGivesTheSameOrders)
{
	for(Strength strength : {Strength::Easy, Strength::Normal, Strength::Hard})
	{
		SCOPED_TRACE(strengthName(strength));
		std::string problem;
		std::unique_ptr<Match> match = Match::load(21, problem);
		Commander first(*match, Side::Black, strength);
		Order order;
		for(int i = 0; i < 2000; ++i)
		{
			match->step();
			if(first.decide(order))
				match->apply(order);
		}
		Commander second(*match, Side::White, Strength::Easy);
		ASSERT_EQ(second.restore(first.state()), "");
		EXPECT_EQ(second.state(), first.state());
		for(int i = 0; i < 3000; ++i)
		{
			match->step();
			Order a, b;
			const bool gave = first.decide(a);
			ASSERT_EQ(second.decide(b), gave) << "step " << match->steps();
			if(gave)
			{
				ASSERT_EQ(a, b) << "step " << match->steps();
				match->apply(a);
			}
		}

		Commander::State broken = first.state();
		broken.markerSlot = static_cast<int32_t>(match->pieces().size());
		EXPECT_NE(second.restore(broken).find("marked slot"), std::string::npos);
		broken = first.state();
		broken.nextType = 6;
		EXPECT_NE(second.restore(broken).find("next type 6"), std::string::npos);
		EXPECT_EQ(second.state(), first.state());
	}
}

// The must-hold: commanders on both sides, 10,000 steps straight, and the
// same match saved at step 4,000, loaded and played on: the same hash after
// every step (those every 600 steps in the history among them), the same
// end, and the same save at the end.
TEST_F(SaveTest, CommandersPlayOnFromASaveAsIfItWasNeverMade)
{
	std::unique_ptr<MatchSession> straight = start(7);
	std::unique_ptr<MatchSession> saved = start(7);
	for(MatchSession *session : {straight.get(), saved.get()})
	{
		session->seatCommander(Side::White, Strength::Easy);
		session->seatCommander(Side::Black, Strength::Easy);
	}
	for(int i = 0; i < 4000; ++i)
		saved->advance();
	std::unique_ptr<MatchSession> loaded = saveAndLoad(*saved);
	ASSERT_TRUE(loaded);
	saved.reset();

	const Played first4000 = playOn(*straight, 4000);
	const Played straightOn = playOn(*straight, 6000);
	const Played loadedOn = playOn(*loaded, 6000);
	EXPECT_TRUE(loadedOn.hashes == straightOn.hashes);
	EXPECT_TRUE(loadedOn.end == straightOn.end);
	EXPECT_TRUE(loadedOn.saved == straightOn.saved);
	EXPECT_EQ(loaded->history().size(), straight->history().size());
	// The match ended between the two: the end came after the save.
	EXPECT_TRUE(straight->match().over());
	EXPECT_GT(straight->match().steps(), 4000);
	size_t hashes = 0;
	for(const ReplayRecord &record : loaded->history())
		hashes += record.kind == ReplayRecord::Kind::Hash;
	EXPECT_EQ(hashes, static_cast<size_t>(straight->match().steps() / 600 + 1));
}

// The table of moments: a save made then, loaded and played on for 3,000
// steps, against the session that was never saved. The player holds White
// against a hard commander, so that the player's own orders, those given for
// later steps and the commander's all come in.
TEST_F(SaveTest, ASaveGoesOnAsTheStraightMatchAtEveryMoment)
{
	struct Moment {
		const char *name;
		// Brings the session to the moment.
		std::function<void(MatchSession &)> reach;
	};
	auto steps = [](MatchSession &session, int count) {
		for(int i = 0; i < count && session.running(); ++i)
			session.advance();
	};
	const Moment moments[] = {
		{"step 0", [](MatchSession &) {}},
		{"mid-match", [&](MatchSession &s) { steps(s, 1234); }},
		{"right after an order", [&](MatchSession &s) {
			steps(s, 900);
			s.give(Order::select(Side::White, CellRect{200, 0, 200, 280}));
			s.give(Order::send(Side::White, CellRect{10, 10, 4, 4}));
		}},
		{"right after a sale", [&](MatchSession &s) {
			steps(s, 1500);
			s.give(Order::selectType(Side::White, "Pawn", false));
			EXPECT_GT(s.give(Order::sellPawns(Side::White)), 0);
		}},
		{"orders waiting", [&](MatchSession &s) {
			steps(s, 700);
			s.giveAt(Order::select(Side::White, everywhere), 705);
			s.giveAt(Order::send(Side::White, CellRect{0, 0, 3, 3}), 705);
			s.giveAt(Order::forType(Order::Kind::StepBehaviour, Side::White, "Rook"), 2000);
		}},
		{"groups and a rally", [&](MatchSession &s) {
			steps(s, 600);
			s.give(Order::select(Side::White, CellRect{200, 0, 200, 280}));
			s.give(Order::groupSet(Side::White, 3));
			s.give(Order::rally(Side::White, "Pawn", CellRect{100, 100, 5, 5}));
			s.give(Order::rally(Side::White, "Knight", CellRect{50, 50, 5, 5}));
			s.give(Order::rallyNone(Side::White, "Knight"));
			steps(s, 300);
			s.give(Order::groupSelect(Side::White, 3));
		}},
		{"the player switched sides", [&](MatchSession &s) {
			steps(s, 800);
			s.seatPlayer(Side::Black);
			s.give(Order::select(Side::Black, everywhere));
		}},
		{"after the end", [&](MatchSession &s) {
			steps(s, 100000);
			s.give(Order::selectType(Side::White, "Pawn", false));
			s.give(Order::sellPawns(Side::White));
		}},
	};
	for(const Moment &moment : moments)
	{
		SCOPED_TRACE(moment.name);
		std::unique_ptr<MatchSession> straight = start(19);
		straight->seatPlayer(Side::White);
		straight->seatOpponent(Strength::Hard);
		moment.reach(*straight);
		std::unique_ptr<MatchSession> loaded = saveAndLoad(*straight);
		ASSERT_TRUE(loaded);
		EXPECT_EQ(loaded->playerSide(), straight->playerSide());
		EXPECT_EQ(loaded->seat(Side::White), straight->seat(Side::White));
		EXPECT_EQ(loaded->seat(Side::Black), straight->seat(Side::Black));
		EXPECT_EQ(loaded->ordersWaiting(), straight->ordersWaiting());
		EXPECT_EQ(loaded->running(), straight->running());
		// The player's orders go on being taken for the same side.
		const Side player = straight->playerSide();
		EXPECT_EQ(loaded->give(Order::select(player, CellRect{0, 0, 50, 50})) >= 0,
			straight->give(Order::select(player, CellRect{0, 0, 50, 50})) >= 0);
		const Played straightOn = playOn(*straight, 3000);
		const Played loadedOn = playOn(*loaded, 3000);
		EXPECT_TRUE(loadedOn.hashes == straightOn.hashes);
		EXPECT_TRUE(loadedOn.end == straightOn.end);
		EXPECT_TRUE(loadedOn.saved == straightOn.saved);
	}
}

// A save holds its view as it was given; one made without a window holds
// the start's view and the steps at 60 a second.
TEST_F(SaveTest, AViewGoesOverWithTheSave)
{
	std::unique_ptr<MatchSession> session = start(3);
	for(int i = 0; i < 600; ++i)
		session->advance();
	SaveView view;
	view.zoom = 4;
	view.x = -123.4f;
	view.y = -0.1f;
	view.helpShown = false;
	view.paused = true;
	view.playingMilliseconds = 98765;
	LoadedSave loaded = load(textOf(*session, view));
	ASSERT_TRUE(loaded.session) << loaded.problem;
	EXPECT_EQ(loaded.view.zoom, 4);
	EXPECT_EQ(loaded.view.x, -123.4f);
	EXPECT_EQ(loaded.view.y, -0.1f);
	EXPECT_FALSE(loaded.view.helpShown);
	EXPECT_TRUE(loaded.view.paused);
	EXPECT_EQ(loaded.view.playingMilliseconds, 98765);

	loaded = load(textOf(*session));
	ASSERT_TRUE(loaded.session) << loaded.problem;
	EXPECT_EQ(loaded.view.zoom, 0);
	EXPECT_TRUE(loaded.view.helpShown);
	EXPECT_FALSE(loaded.view.paused);
	EXPECT_EQ(loaded.view.playingMilliseconds, 10000);
}

// The save's text: the lines of the documented layout in their order, the
// history as a replay's records, the state hash and the checksum of all
// before it.
TEST_F(SaveTest, TheTextHoldsTheDocumentedLinesInOrder)
{
	std::unique_ptr<MatchSession> session = start(5);
	session->seatPlayer(Side::White);
	session->seatOpponent(Strength::Normal);
	for(int i = 0; i < 1300; ++i)
		session->advance();
	session->give(Order::select(Side::White, everywhere));
	session->giveAt(Order::sellPawns(Side::White), 1400);
	const std::string text = textOf(*session);
	const std::vector<std::string> lines = linesOf(text);
	const std::vector<std::string> keys = {"velmor-save 1", "data " + Fnv1a::hex(dataDigest()), "seed 5", "step 1300",
		"result running", "money ", "lost ", "counted ", "kings 1 0", "random "};
	for(size_t k = 0; k < keys.size(); ++k)
		EXPECT_EQ(lines[k].compare(0, keys[k].size(), keys[k]), 0) << lines[k];
	EXPECT_EQ(wordsOf(lines[9]).size(), 33u);
	for(size_t k = 10; k < 16; ++k)
		EXPECT_EQ(lines[k].compare(0, 15, "settings White "), 0) << lines[k];
	for(size_t k = 16; k < 22; ++k)
		EXPECT_EQ(lines[k].compare(0, 15, "settings Black "), 0) << lines[k];
	EXPECT_EQ(lines[22], "pieces " + std::to_string(session->match().pieces().size()));
	// The Black king in slot 0 at its corner, a record of twelve numbers.
	const std::vector<std::string> king = wordsOf(lines[23]);
	EXPECT_EQ(wordsOf(lines[10]).size(), 10u);
	ASSERT_EQ(king.size(), 13u);
	EXPECT_EQ(king[0], "0");
	EXPECT_EQ(king[1], "5");
	EXPECT_EQ(king[2], "1");

	const size_t player = lineStarting(lines, "player ");
	EXPECT_EQ(lines[player - 1].compare(0, 5, "free "), 0);
	EXPECT_EQ(lines[player], "player White");
	EXPECT_EQ(lines[player + 1], "seats player commander");
	EXPECT_EQ(lines[player + 2].compare(0, 32, "commander opponent Black normal "), 0) << lines[player + 2];
	EXPECT_EQ(lines[player + 3].compare(0, 7, "random "), 0);
	EXPECT_EQ(lines[player + 4].compare(0, 7, "random "), 0);
	EXPECT_EQ(lines[player + 5].compare(0, 9, "followup "), 0);
	EXPECT_EQ(lines[player + 6], "due 1");
	EXPECT_EQ(lines[player + 7], "1400 White sell");
	EXPECT_EQ(lines[player + 8], "view 0 0 0 help");
	EXPECT_EQ(lines[player + 9], "clock 21666 running");
	EXPECT_EQ(lines[player + 10], "history " + std::to_string(session->history().size()));
	EXPECT_EQ(lines[player + 11], "hash 0 " + Fnv1a::hex(session->history().front().hash));
	EXPECT_EQ(lines[lines.size() - 3], "1300 White select 0 0 401 281");
	EXPECT_EQ(lines[lines.size() - 2], "hash 1300 " + Fnv1a::hex(stateHash(session->match())));

	const size_t last = text.rfind("checksum ");
	Fnv1a checksum;
	checksum.addBytes(text.data(), last);
	EXPECT_EQ(text.substr(last), "checksum " + Fnv1a::hex(checksum.value()) + "\n");
}

// The table of damaged saves: each is refused for its reason, at its line
// where it has one, with the status that tells another data set from the
// rest; and the match that was running is left exactly as it was.
TEST_F(SaveTest, ADamagedSaveIsRefusedForItsReasonAndChangesNothing)
{
	std::unique_ptr<MatchSession> session = playedByCommanders();
	const std::string good = textOf(*session);
	ASSERT_TRUE(load(good).session);
	const std::vector<std::string> lines = linesOf(good);
	const std::vector<size_t> live = livePieceLines(lines);
	ASSERT_GE(live.size(), 4u);

	// A piece record with one number changed.
	auto pieceWith = [&](size_t which, size_t word, const std::string &value) {
		std::vector<std::string> edited = lines;
		std::vector<std::string> words = wordsOf(edited[live[which]]);
		words[word] = value;
		edited[live[which]] = lineOf(words);
		return resealed(joined(edited));
	};
	auto withoutLine = [&](const std::string &key) {
		std::vector<std::string> edited = lines;
		edited.erase(edited.begin() + static_cast<long>(lineStarting(edited, key)));
		return resealed(joined(edited));
	};
	const std::vector<std::string> other = wordsOf(lines[live[3]]);
	std::string manyWords = "1";
	for(int k = 0; k < 4 << 20; ++k)
		manyWords += " 1";

	struct Case {
		const char *name;
		std::string text;
		LoadedSave::Fault fault;
		std::string reason;
	};
	const std::vector<Case> cases = {
		{"another data set", withWord(good, "data ", 1, "0123456789abcdef"), LoadedSave::Fault::OtherData,
			"game.velmor-save: saved over another data set (data 0123456789abcdef, here "},
		{"another version", "velmor-save 2" + good.substr(good.find('\n')), LoadedSave::Fault::Damaged,
			"game.velmor-save: a save of another version: the first line is \"velmor-save 2\""},
		{"no save", "velmor-replay 1" + good.substr(good.find('\n')), LoadedSave::Fault::Damaged,
			"game.velmor-save: no save: the first line is not \"velmor-save 1\""},
		{"empty", "", LoadedSave::Fault::Damaged, "game.velmor-save: the file is empty"},
		{"checksum", good.substr(0, 300) + (good[300] == '9' ? "8" : "9") + good.substr(301), LoadedSave::Fault::Damaged,
			"game.velmor-save: the checksum does not match"},
		{"cut in half", good.substr(0, good.size() / 2), LoadedSave::Fault::Damaged,
			"game.velmor-save: the file is cut short"},
		{"cut at a line", good.substr(0, good.rfind("hash ")), LoadedSave::Fault::Damaged,
			"game.velmor-save: the file is cut short"},
		{"lines missing, resealed", resealed(good.substr(0, good.find("player "))), LoadedSave::Fault::Damaged,
			"the save ends before its player line"},
		{"a line missing", withoutLine("counted "), LoadedSave::Fault::Damaged,
			"game.velmor-save:8: the line is not \"counted W B\""},
		{"not a number", withWord(good, "money ", 1, "12x"), LoadedSave::Fault::Damaged,
			"game.velmor-save:6: the number \"12x\" is not a whole number from -2147483648 to 2147483647"},
		{"too big a number", withWord(good, "step ", 1, "2147483648"), LoadedSave::Fault::Damaged,
			"game.velmor-save:4: the number \"2147483648\" is not a whole number from 0 to 2000000000"},
		{"a negative loss", withWord(good, "lost ", 2, "-1"), LoadedSave::Fault::Damaged,
			"the number \"-1\" is not a whole number from 0 to 2147483647"},
		{"a piece off the board", pieceWith(0, 3, "400"), LoadedSave::Fault::Damaged, "stands off the board, at (400, "},
		{"two live pieces on a cell", [&] {
			std::vector<std::string> edited = lines;
			std::vector<std::string> words = wordsOf(edited[live[2]]);
			words[3] = other[3];
			words[4] = other[4];
			edited[live[2]] = lineOf(words);
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "stand on one cell, (" + other[3] + ", " + other[4] + ")"},
		{"a type the data set lacks", pieceWith(1, 1, "9"), LoadedSave::Fault::Damaged,
			"is of type 9, which the data set lacks (it has 6 types)"},
		{"a side of 2", pieceWith(1, 2, "2"), LoadedSave::Fault::Damaged, "the number \"2\" is not a whole number from 0 to 1"},
		{"a record of eleven numbers", [&] {
			std::vector<std::string> edited = lines;
			edited[live[0]] = edited[live[0]].substr(0, edited[live[0]].rfind(' '));
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "a piece record is thirteen numbers"},
		{"the hash", pieceWith(2, 5, "1999"), LoadedSave::Fault::Damaged, "game.velmor-save: the state hash is "},
		{"the hash line's step", withWord(good, "hash 1500", 1, "1499"), LoadedSave::Fault::Damaged,
			"the hash is of step 1499, the save of step 1500"},
		{"a behaviour the data set lacks", withWord(good, "settings Black", 3, "7"), LoadedSave::Fault::Damaged,
			"have behaviour 7, which the data set lacks"},
		{"a commander's marked slot", withWord(good, "commander black", 5, "99999"), LoadedSave::Fault::Damaged,
			"the commander's marked slot 99999 is no record's"},
		{"a commander's strength", withWord(good, "commander white", 3, "brilliant"), LoadedSave::Fault::Damaged,
			"the strength \"brilliant\" is none of none, easy, normal and hard"},
		{"commanders out of order", [&] {
			std::vector<std::string> edited = lines;
			const size_t white = lineStarting(edited, "commander white");
			const size_t black = lineStarting(edited, "commander black");
			std::rotate(edited.begin() + static_cast<long>(white), edited.begin() + static_cast<long>(black),
				edited.begin() + static_cast<long>(black + 4));
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "or comes out of that order"},
		{"a free slot twice", [&] {
			std::vector<std::string> edited = lines;
			std::vector<std::string> words = wordsOf(edited[lineStarting(edited, "free ")]);
			words.push_back(words[2]);
			words[1] = std::to_string(words.size() - 2);
			edited[lineStarting(edited, "free ")] = lineOf(words);
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "is listed twice"},
		{"the free count", withWord(good, "free ", 1, "3"), LoadedSave::Fault::Damaged, "\"free 3\" takes 3 slots after it"},
		{"a history order of no type", [&] {
			std::vector<std::string> edited = lines;
			edited.insert(edited.begin() + static_cast<long>(lineStarting(edited, "history ")) + 2, "5 White speed Bishopp");
			const size_t history = lineStarting(edited, "history ");
			edited[history] = "history " + std::to_string(std::stoul(wordsOf(edited[history])[1]) + 1);
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "no piece type is named \"Bishopp\""},
		{"a history past the save", [&] {
			std::vector<std::string> edited = lines;
			const size_t hash = lines.size() - 2;
			edited.insert(edited.begin() + static_cast<long>(hash), "1600 White sell");
			const size_t history = lineStarting(edited, "history ");
			edited[history] = "history " + std::to_string(std::stoul(wordsOf(edited[history])[1]) + 1);
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "the history goes on to step 1600, past the save's step 1500"},
		{"steps going back in the history", [&] {
			std::vector<std::string> edited = lines;
			edited.insert(edited.begin() + static_cast<long>(lines.size() - 2), "3 White sell");
			const size_t history = lineStarting(edited, "history ");
			edited[history] = "history " + std::to_string(std::stoul(wordsOf(edited[history])[1]) + 1);
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "steps never go back"},
		{"a line after the hash", resealed(good.substr(0, good.rfind("checksum ")) + "money 1 1\n"),
			LoadedSave::Fault::Damaged, "a line after the hash line"},
		{"double spaces", withWord(good, "money ", 1, " 3"), LoadedSave::Fault::Damaged, "words are separated by single spaces"},
		// Far over the limit: refused as it is measured, before it is split
		// into its four million words.
		{"an over-long line", withWord(good, "money ", 2, manyWords),
			LoadedSave::Fault::Damaged, "game.velmor-save:6: the line is longer than 1024 characters"},
		{"an over-long free line", [&] {
			std::vector<std::string> edited = lines;
			const size_t free = lineStarting(edited, "free ");
			const size_t records = std::stoul(wordsOf(lines[lineStarting(lines, "pieces ")])[1]);
			for(size_t k = 0; k < 8 * records; ++k)
				edited[free] += " 7";
			return resealed(joined(edited));
		}(), LoadedSave::Fault::Damaged, "the line is longer than"},
		{"a view of no number", withWord(good, "view ", 2, "nan"), LoadedSave::Fault::Damaged,
			"the position \"nan\" is not a number"},
	};

	const MatchState before = session->match().state();
	const std::string beforeText = textOf(*session);
	for(const Case &each : cases)
	{
		SCOPED_TRACE(each.name);
		LoadedSave loaded = load(each.text);
		EXPECT_FALSE(loaded.session);
		EXPECT_EQ(loaded.match, nullptr);
		EXPECT_EQ(loaded.fault, each.fault);
		EXPECT_EQ(loaded.status(), each.fault == LoadedSave::Fault::OtherData ? 1 : 2);
		EXPECT_NE(loaded.problem.find(each.reason), std::string::npos) << loaded.problem;
		EXPECT_EQ(loaded.problem.compare(0, 16, "game.velmor-save"), 0) << loaded.problem;
		EXPECT_EQ(loaded.problem.find('\n'), std::string::npos) << loaded.problem;
	}
	EXPECT_TRUE(session->match().state() == before);
	EXPECT_TRUE(textOf(*session) == beforeText);
}

// A save goes on being recorded as one replay from step 0: the history
// first, then the match as it goes on. It is the very recording of the
// match never saved, and replays whole with every hash matching.
TEST_F(SaveTest, ARecordingGoesOnAcrossALoadAsOneReplay)
{
	std::unique_ptr<MatchSession> straight = start(8);
	auto straightText = std::make_unique<std::ostringstream>();
	std::ostringstream *straightOut = straightText.get();
	straight->record(std::make_unique<ReplayRecorder>(straight->match(), std::move(straightText), "straight",
		dataDigest(), straight->history()));
	std::unique_ptr<MatchSession> saved = start(8);
	for(MatchSession *session : {straight.get(), saved.get()})
	{
		session->seatPlayer(Side::White);
		session->seatOpponent(Strength::Normal);
		session->giveAt(Order::select(Side::White, everywhere), 650);
		session->giveAt(Order::send(Side::White, CellRect{5, 5, 5, 5}), 650);
		for(int i = 0; i < 2345; ++i)
			session->advance();
	}
	std::unique_ptr<MatchSession> loaded = saveAndLoad(*saved);
	ASSERT_TRUE(loaded);
	auto loadedText = std::make_unique<std::ostringstream>();
	std::ostringstream *loadedOut = loadedText.get();
	loaded->record(std::make_unique<ReplayRecorder>(loaded->match(), std::move(loadedText), "loaded", dataDigest(),
		loaded->history()));
	for(MatchSession *session : {straight.get(), loaded.get()})
	{
		session->give(Order::selectType(Side::White, "Pawn", false));
		session->give(Order::sellPawns(Side::White));
		for(int i = 0; i < 5000 && session->running(); ++i)
			session->advance();
		session->recorder()->finish();
	}
	EXPECT_TRUE(loadedOut->str() == straightOut->str());
	EXPECT_NE(loadedOut->str().find("\n650 White order 5 5 5 5\n"), std::string::npos);

	auto reader = std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(loadedOut->str()), "loaded");
	ASSERT_TRUE(reader->readHead());
	std::unique_ptr<MatchSession> watched = start(reader->seed());
	watched->watch(std::move(reader));
	while(watched->running())
		watched->advance();
	EXPECT_EQ(watched->replay()->state(), ReplayPlayer::State::Finished) << watched->replay()->problem();
	EXPECT_EQ(stateHash(watched->match()), stateHash(loaded->match()));
	EXPECT_GE(watched->replay()->hashesMatched(), 4);
}

// A save's state is what its orders play from its seed; one whose history
// lost an order is told apart at the first hash after it.
TEST_F(SaveTest, ASaveIsCheckedAgainstItsOwnOrders)
{
	std::unique_ptr<MatchSession> session = start(12);
	session->seatPlayer(Side::White);
	session->seatOpponent(Strength::Hard);
	for(int i = 0; i < 1000; ++i)
		session->advance();
	session->give(Order::selectType(Side::White, "Pawn", false));
	session->give(Order::sellPawns(Side::White));
	for(int i = 0; i < 1000; ++i)
		session->advance();
	const std::string good = textOf(*session);
	LoadedSave loaded = load(good);
	ASSERT_TRUE(loaded.session) << loaded.problem;
	SaveCheck check = checkSave(loaded, "Resources");
	EXPECT_TRUE(check.matches);
	EXPECT_EQ(check.step, 2000);

	// Without the sale the state is whole and well formed, and still not
	// what its orders play: the first hash after it, at step 1200, differs.
	std::vector<std::string> lines = linesOf(good);
	const size_t sale = lineStarting(lines, "1000 White sell");
	lines.erase(lines.begin() + static_cast<long>(sale));
	const size_t history = lineStarting(lines, "history ");
	lines[history] = "history " + std::to_string(std::stoul(wordsOf(lines[history])[1]) - 1);
	LoadedSave forged = load(resealed(joined(lines)));
	ASSERT_TRUE(forged.session) << forged.problem;
	check = checkSave(forged, "Resources");
	EXPECT_FALSE(check.matches);
	EXPECT_EQ(check.step, 1200);

	// A state changed after its last hash is told at the save's step.
	lines = linesOf(good);
	for(size_t k = lineStarting(lines, "history ") + 1; k < lines.size() - 2; ++k)
		if(lines[k].compare(0, 5, "hash ") != 0 && std::stoi(wordsOf(lines[k])[0]) > 1800)
		{
			lines.erase(lines.begin() + static_cast<long>(k));
			--k;
			lines[lineStarting(lines, "history ")] = "history "
				+ std::to_string(std::stoul(wordsOf(lines[lineStarting(lines, "history ")])[1]) - 1);
		}
	forged = load(resealed(joined(lines)));
	ASSERT_TRUE(forged.session) << forged.problem;
	check = checkSave(forged, "Resources");
	EXPECT_FALSE(check.matches);
	EXPECT_EQ(check.step, 2000);
}

// A save is written whole or not at all, and only over a file.
TEST_F(SaveTest, ASaveIsWrittenWholeOrNotAtAll)
{
	std::unique_ptr<MatchSession> session = start(2);
	for(int i = 0; i < 200; ++i)
		session->advance();

	// Written, then written over: the name holds the save, nothing beside.
	test::writeFile(dir / "old.velmor-save", "the old save\n");
	SaveWritten written = writeSave(*session, dir / "old.velmor-save");
	ASSERT_TRUE(written) << written.reason;
	EXPECT_TRUE(test::readFile(dir / "old.velmor-save") == textOf(*session));
	for(const fs::directory_entry &entry : fs::directory_iterator(dir.path()))
		EXPECT_TRUE(entry.path().filename() == "old.velmor-save" || entry.path().filename() == "Resources")
			<< entry.path();

	// A folder that is a file takes no file, whoever runs the test.
	test::writeFile(dir / "plain", "a file\n");
	written = writeSave(*session, dir / "plain/x.velmor-save");
	EXPECT_FALSE(written);
	EXPECT_NE(written.reason.find("cannot make a file in the folder " + (dir / "plain") + ": Not a directory"),
		std::string::npos) << written.reason;
	EXPECT_EQ(test::readFile(dir / "plain"), "a file\n");

	// A device is not written over: /dev/full stays the device it is.
	written = writeSave(*session, "/dev/full");
	EXPECT_FALSE(written);
	EXPECT_EQ(written.reason, "it is not a file, and only a file is written over");
	struct stat device;
	ASSERT_EQ(stat("/dev/full", &device), 0);
	EXPECT_TRUE(S_ISCHR(device.st_mode));
	written = writeSave(*session, dir.path());
	EXPECT_FALSE(written);

	// The file's bytes on a full disk: the write says so.
	const int full = open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	std::string reason;
	EXPECT_FALSE(WholeFile::writeAll(full, textOf(*session), reason));
	EXPECT_EQ(reason, "No space left on device");
	close(full);
}

// The disk fills half-way through a save (a limit on the file's size stands
// in for it, as the disk's own limit would stop it), or the program dies
// there: the name still holds the old save whole, and no half save is left
// under any save's name.
TEST_F(SaveTest, AHalfWrittenSaveNeverTakesTheName)
{
	std::unique_ptr<MatchSession> session = start(2);
	for(int i = 0; i < 200; ++i)
		session->advance();
	const std::string text = textOf(*session);
	const std::string path = dir / "game.velmor-save";
	for(bool dies : {false, true})
	{
		SCOPED_TRACE(dies ? "dies" : "full");
		test::writeFile(path, "the old save\n");
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if(child == 0)
		{
			if(!dies)
				std::signal(SIGXFSZ, SIG_IGN);
			const rlimit limit{4096, 4096};
			setrlimit(RLIMIT_FSIZE, &limit);
			std::string reason;
			const bool written = WholeFile::write(path, text, reason);
			_exit(!written && reason == "writing failed: File too large" ? 0 : 1);
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		if(dies)
		{
			ASSERT_TRUE(WIFSIGNALED(status));
			EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
		}
		else
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		EXPECT_EQ(test::readFile(path), "the old save\n");
		size_t left = 0;
		for(const fs::directory_entry &entry : fs::directory_iterator(dir.path()))
		{
			const std::string name = entry.path().filename().string();
			if(name == "game.velmor-save" || name == "Resources")
				continue;
			++left;
			// What a death leaves is hidden, and named as no save is.
			EXPECT_TRUE(dies);
			EXPECT_EQ(name.compare(0, 18, ".game.velmor-save."), 0) << name;
			fs::remove(entry.path());
		}
		EXPECT_EQ(left, dies ? 1u : 0u);
	}
}

// Every number a save holds, at the ends of the range the loader takes and
// past them: a number past its range is refused at its line, for its reason;
// one in range is a match that plays on (the sanitizer build stops at an
// overflow) and saves again into a save that loads. The ranges are the
// table's, so every number the writer writes is tried, and the numbers that
// overflowed once (a step at the 32-bit limit, a count of losses there, a
// commander's plan started at the lowest number) are tried by name.
TEST_F(SaveTest, EveryNumberTheLoaderTakesIsOneTheMatchPlaysOnFrom)
{
	std::unique_ptr<MatchSession> session = playedByCommanders();
	const std::string good = textOf(*session);
	const std::vector<std::string> lines = linesOf(good);
	const size_t piece = livePieceLines(lines)[2];

	// The text with a word of the line changed; the step changes the hash
	// line's step with it.
	auto edited = [&](size_t line, size_t word, const std::string &value) {
		std::vector<std::string> changed = lines;
		std::vector<std::string> words = wordsOf(changed[line]);
		words[word] = value;
		changed[line] = lineOf(words);
		if(line == lineStarting(lines, "step "))
		{
			const size_t hash = lines.size() - 2;
			std::vector<std::string> hashWords = wordsOf(changed[hash]);
			hashWords[1] = value;
			changed[hash] = lineOf(hashWords);
		}
		return resealed(joined(changed));
	};

	struct Case {
		std::string name;
		size_t line;
		size_t word;
		std::string value;
		// Empty: the save loads and plays on.
		std::string reason;
	};
	std::vector<Case> cases;
	// Past each end of every number's range, whatever the number.
	const int64_t step = session->match().steps();
	auto pastEnds = [&](const auto &numbers, size_t line, size_t first) {
		for(size_t k = 0; k < numbers.size(); ++k)
		{
			const int64_t lowest = numbers[k].lowest.at(step), highest = numbers[k].highest.at(step);
			const std::string range = " is not a whole number from " + std::to_string(lowest) + " to "
				+ std::to_string(highest);
			for(int64_t past : {lowest - 1, highest + 1})
				cases.push_back({lines[line] + ": " + numbers[k].name + " " + std::to_string(past), line, first + k,
					std::to_string(past), "game.velmor-save:" + std::to_string(line + 1) + ": the number \""
					+ std::to_string(past) + "\"" + range});
		}
	};
	using Line = SaveFields::Line;
	for(Line line : {Line::Step, Line::Money, Line::Lost, Line::Counted, Line::Kings})
		pastEnds(SaveFields::matchNumbers(line), lineStarting(lines, SaveFields::key(line) + std::string(" ")), 1);
	pastEnds(SaveFields::settingsNumbers(), lineStarting(lines, "settings Black "), 2);
	pastEnds(SaveFields::pieceNumbers(), piece, 0);
	pastEnds(SaveFields::commanderNumbers(), lineStarting(lines, "commander white "), 4);

	const size_t stepLine = lineStarting(lines, "step ");
	const size_t white = lineStarting(lines, "commander white ");
	const size_t black = lineStarting(lines, "commander black ");
	const size_t lost = lineStarting(lines, "lost ");
	const std::string int32Highest = "2147483647", int32Lowest = "-2147483648";
	const std::vector<Case> named = {
		{"the step at the 32-bit limit", stepLine, 1, int32Highest,
			"game.velmor-save:4: the number \"2147483647\" is not a whole number from 0 to 2000000000"},
		{"a match running at the last step", stepLine, 1, "2000000000",
			"game.velmor-save:5: the match runs at step 2000000000, where a running match ends in a draw"},
		{"a step before the last", stepLine, 1, "1999999999", ""},
		{"a step far on", stepLine, 1, "1000000000", ""},
		{"White's losses at the 32-bit limit", lost, 1, int32Highest, ""},
		{"Black's losses at the 32-bit limit", lost, 2, int32Highest, ""},
		{"a sale at the lowest number", white, 8, int32Lowest, "game.velmor-save:" + std::to_string(white + 1)
			+ ": the number \"-2147483648\" is not a whole number from 0 to 1500"},
		{"a sale after the save's step", black, 8, "1501", "is not a whole number from 0 to 1500"},
		{"a sale at the save's step", black, 8, "1500", ""},
		{"a strike at the save's step", white, 9, "1500", ""},
		{"a next look a longest wait on", white, 4, "1560", ""},
		{"a next look at 0", black, 4, "0", ""},
		{"money at the lowest number", lineStarting(lines, "money "), 1, int32Lowest, ""},
		{"money at the highest number", lineStarting(lines, "money "), 2, int32Highest, ""},
		{"a board full of live pieces counted", lineStarting(lines, "counted "), 1, "112000", ""},
		{"energy at the highest number", piece, 5, int32Highest, ""},
		{"energy at the lowest number", piece, 5, int32Lowest, ""},
		{"a destination at the lowest numbers", piece, 9, int32Lowest, ""},
		{"a destination of the widest span", piece, 11, int32Highest, ""},
		{"a rate at the highest number", lineStarting(lines, "settings White "), 2, int32Highest, ""},
		{"a block chance at the lowest number", lineStarting(lines, "settings Black "), 4, int32Lowest, ""},
		{"a rally at the highest numbers", lineStarting(lines, "settings Black "), 9, int32Highest, ""},
	};
	cases.insert(cases.end(), named.begin(), named.end());

	for(const Case &each : cases)
	{
		SCOPED_TRACE(each.name);
		LoadedSave loaded = load(rehashed(edited(each.line, each.word, each.value)));
		if(!each.reason.empty())
		{
			EXPECT_FALSE(loaded.session);
			EXPECT_NE(loaded.problem.find(each.reason), std::string::npos) << loaded.problem;
			continue;
		}
		ASSERT_TRUE(loaded.session) << loaded.problem;
		for(int i = 0; i < 600 && loaded.session->running(); ++i)
			loaded.session->advance();
		const std::string again = textOf(*loaded.session);
		LoadedSave reloaded = load(again);
		ASSERT_TRUE(reloaded.session) << reloaded.problem;
		EXPECT_EQ(textOf(*reloaded.session), again);
	}
}

// A match still running at the last step ends there in a draw, and its save
// loads.
TEST_F(SaveTest, AMatchEndsInADrawAtTheLastStep)
{
	std::unique_ptr<MatchSession> session = start(6);
	for(int i = 0; i < 30; ++i)
		session->advance();
	std::string text = textOf(*session);
	const size_t at = text.find("\nstep 30\n");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 9, "\nstep " + std::to_string(Match::lastStep - 2) + "\n");
	const size_t hash = text.rfind("\nhash 30 ");
	ASSERT_NE(hash, std::string::npos);
	text.replace(hash, 9, "\nhash " + std::to_string(Match::lastStep - 2) + " ");
	LoadedSave loaded = load(resealed(text));
	ASSERT_TRUE(loaded.session) << loaded.problem;
	loaded.session->advance();
	EXPECT_EQ(loaded.session->match().result(), MatchResult::Running);
	loaded.session->advance();
	EXPECT_EQ(loaded.session->match().steps(), Match::lastStep);
	EXPECT_EQ(loaded.session->match().result(), MatchResult::Draw);
	loaded.session->advance();
	EXPECT_EQ(loaded.session->match().steps(), Match::lastStep);
	EXPECT_TRUE(load(textOf(*loaded.session)).session);
}

// The graphs' record goes with the save: a match loaded shows its graphs from
// its first step, and the record goes on from there into the next save. A
// save without a record (one of an earlier build's form) loads, its record
// starting at its step; a record out of order is refused at its line.
TEST_F(SaveTest, TheGraphsRecordGoesWithTheSave)
{
	auto recordText = [](const std::vector<StatsSample> &samples) {
		std::ostringstream out;
		for(const StatsSample &sample : samples)
		{
			out << sample.step;
			for(const SideTally &tally : sample.sides)
			{
				for(int32_t live : tally.liveByType)
					out << ' ' << live;
				out << ' ' << tally.cells << ' ' << tally.money << ' ' << tally.lost << ' ' << tally.orders;
			}
			out << '\n';
		}
		return out.str();
	};
	std::unique_ptr<MatchSession> session = start(6);
	MatchStats stats(session->match());
	session->listen(&stats);
	session->seatCommander(Side::White, Strength::Normal);
	session->seatCommander(Side::Black, Strength::Hard);
	for(int i = 0; i < 1300; ++i)
		session->advance();
	const std::string withoutRecord = textOf(*session);
	session->carryRecord(&stats);
	const std::string text = textOf(*session);
	session->listen(nullptr);

	// Its lines after the history, before the hash: a sample every 60 steps.
	const std::vector<std::string> lines = linesOf(text);
	const size_t graphs = lineStarting(lines, "graphs ");
	ASSERT_EQ(stats.samples().size(), 22u);
	EXPECT_EQ(lines[graphs], "graphs 22");
	EXPECT_EQ(lines[graphs + 23].compare(0, 10, "hash 1300 "), 0) << lines[graphs + 23];
	EXPECT_EQ(wordsOf(lines[graphs + 22]).size(), 21u);
	EXPECT_EQ(resealed(joined(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(graphs)))
		+ joined(std::vector<std::string>(lines.begin() + static_cast<long>(graphs) + 23, lines.end()))), withoutRecord);

	LoadedSave loaded = load(text);
	ASSERT_TRUE(loaded.session) << loaded.problem;
	EXPECT_EQ(recordText(loaded.record), recordText(stats.samples()));
	// The record goes on from the save's, and goes with the next save.
	std::array<int32_t, 2> orders = {stats.samples().back().sides[0].orders, stats.samples().back().sides[1].orders};
	MatchStats goesOn(loaded.session->match(), orders, loaded.record);
	EXPECT_EQ(goesOn.samples().front().step, 0);
	EXPECT_EQ(goesOn.samples().back().step, 1300);
	loaded.session->listen(&goesOn);
	loaded.session->carryRecord(&goesOn);
	for(int i = 0; i < 200; ++i)
		loaded.session->advance();
	LoadedSave again = load(textOf(*loaded.session));
	ASSERT_TRUE(again.session) << again.problem;
	EXPECT_EQ(recordText(again.record), recordText(goesOn.samples()));
	EXPECT_EQ(recordText(std::vector<StatsSample>(again.record.begin(), again.record.begin() + 22)),
		recordText(stats.samples()));
	loaded.session->listen(nullptr);

	// A save without a record: its record starts at its step.
	LoadedSave older = load(withoutRecord);
	ASSERT_TRUE(older.session) << older.problem;
	EXPECT_TRUE(older.record.empty());
	MatchStats fromHere(older.session->match(), orders, older.record);
	ASSERT_EQ(fromHere.samples().size(), 1u);
	EXPECT_EQ(fromHere.samples().front().step, 1300);

	std::vector<std::string> swapped = lines;
	std::swap(swapped[graphs + 3], swapped[graphs + 4]);
	LoadedSave refused = load(resealed(joined(swapped)));
	EXPECT_FALSE(refused.session);
	EXPECT_EQ(refused.problem, "game.velmor-save:" + std::to_string(graphs + 5)
		+ ": the sample of step 120 comes after the sample of step 180: the samples go on in step order");
	std::vector<std::string> past = lines;
	past[graphs + 22] = "1360" + past[graphs + 22].substr(past[graphs + 22].find(' '));
	EXPECT_NE(load(resealed(joined(past))).problem.find(":" + std::to_string(graphs + 23)
		+ ": the number \"1360\" is not a whole number from 0 to 1300"), std::string::npos);
}
