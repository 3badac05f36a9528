// What a replay file is made of: the hash that names a data set and the one
// that sums up a match, the exact lines the writer gives, and the reader that
// takes outside files: every malformed file is refused at its line, by the
// reader and by both programs, never read on as something else.

#include "support/TestSupport.h"

#include "app/GameOptions.h"
#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/MatchSetup.h"
#include "match/StateHash.h"
#include "session/ReplayFormat.h"
#include "session/ReplayReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	// FNV-1a 64 over bytes, written out here from its definition, so the
	// game's hashes are checked against the documented layout and not
	// against themselves.
	struct ByteHash {
		// An FNV-1a hash with nothing added yet stands at this offset basis, so hashing an empty
		// text must give the same number, as the first row of GivesThePublishedValues expects.
		uint64_t value = 0xcbf29ce484222325ull;

		void bytes(const std::string &text)
		{
			// The byte has to be unsigned: a signed char such as 0xfe would be sign-extended when
			// it meets the 64-bit value and flip the upper 56 bits too.
			for(unsigned char c : text)
			{
				value ^= c;
				// The product wraps modulo 2^64, which unsigned arithmetic guarantees. The xor
				// comes before the multiplication; the other way round is FNV-1, which gives other
				// values.
				value *= 0x100000001b3ull;
			}
		}
		void int32(int32_t number)
		{
			// Shifting is done on the unsigned bits, so a negative number goes in as its two's
			// complement: -2 becomes 0xfffffffe and is hashed as fe ff ff ff.
			const uint32_t bits = static_cast<uint32_t>(number);
			// The braces build a string of exactly four characters, so zero bytes count as well:
			// 12 goes in as 0c 00 00 00 and not as a single byte.
			bytes(std::string{char(bits & 0xff), char((bits >> 8) & 0xff), char((bits >> 16) & 0xff),
				char((bits >> 24) & 0xff)});
		}
		void uint64(uint64_t number)
		{
			std::string text;
			for(int i = 0; i < 8; ++i)
				text += char((number >> (8 * i)) & 0xff);
			// The string carries its own length, so all eight bytes are hashed even when the upper
			// ones are zero, as they are for any real file size.
			bytes(text);
		}
		// One file of the data digest.
		void file(const std::string &name, const std::string &content)
		{
			// Name, zero byte, content, then the content's length: the zero keeps a name from
			// running into the content, and the length marks where one file stops and the next
			// begins.
			bytes(name);
			// The count and character form is needed here, since a plain "\0" literal would turn
			// into an empty string and add nothing to the hash.
			bytes(std::string(1, '\0'));
			bytes(content);
			uint64(content.size());
		}
	};

	std::unique_ptr<Match> loadMatch(uint32_t seed)
	{
		std::string problem;
		std::unique_ptr<Match> match = Match::load(seed, problem);
		// EXPECT and not ASSERT, because ASSERT can only leave a function that returns void. A
		// failed load is reported with its problem, and the null pointer still goes back to the
		// caller, which has to check it before use.
		EXPECT_TRUE(match) << problem;
		return match;
	}

	std::unique_ptr<ReplayReader> readerOf(const std::string &text, const std::string &name = "game.velmor-replay")
	{
		// The reader takes over the stream and gets a name to go with it; that name is what its
		// problems start with, as in "game.velmor-replay:4: ".
		return std::make_unique<ReplayReader>(std::make_unique<std::istringstream>(text), name);
	}

	// Reads the whole text as a replay over the chess set: the records read,
	// and the fault, if any.
	std::string readAll(const std::string &text, const ChessSet &chessSet, std::vector<ReplayRecord> &records)
	{
		std::unique_ptr<ReplayReader> reader = readerOf(text);
		// Cleared before the head is read, so a caller may pass the same vector again and finds it
		// empty when the head is refused.
		records.clear();
		if(!reader->readHead())
			return reader->problem();
		ReplayRecord record;
		while(reader->next(chessSet, record))
			records.push_back(record);
		// next() gives false at the proper end and at a fault alike, and only the problem tells
		// them apart: it is empty for a file read to its end. After a fault, the records read
		// before it stay in the vector.
		return reader->problem();
	}

	class ReplayFileTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			// This has to come after the copy and before the next lines: loading a match and
			// dataDigest() take no path here, so both depend on the current directory holding
			// Resources.
			here.reset(new test::InDirectory(dir.path()));
			match = loadMatch(7);
			ASSERT_TRUE(match);
			head = ReplayFormat::head(7, dataDigest());
		}

		void TearDown() override
		{
			// Both are let go here because the fixture's members are destroyed only after
			// TearDown, and the temporary directory among them must outlast its users.
			match.reset();
			here.reset();
		}

		test::ProgramRun runSim(const std::string &arguments)
		{
			// The program's path is quoted so that a space in it does not split it. The arguments
			// are pasted in as they are, so a caller quotes any word that needs it, such as '' for
			// an empty one.
			return test::runProgram(dir.path(), "'" + test::binaryDir() + "/tools/velmor-sim' " + arguments);
		}

		// Declared first, so it exists before the members that rely on it and is destroyed after
		// them.
		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
		std::unique_ptr<Match> match;
		std::string head;
	};
}

TEST(Fnv1aTest, GivesThePublishedValues)
{
	const struct {
		const char *text;
		uint64_t hash;
	} cases[] = {
		{"", 0xcbf29ce484222325ull},
		{"a", 0xaf63dc4c8601ec8cull},
		{"foobar", 0x85944171f73967e8ull},
	};
	for(const auto &c : cases)
	{
		Fnv1a hash;
		// The size leaves out the literal's closing zero, so the empty text adds no bytes at all
		// and has to leave the starting value untouched.
		hash.addBytes(c.text, std::string(c.text).size());
		EXPECT_EQ(hash.value(), c.hash) << c.text;
	}
	EXPECT_EQ(Fnv1a::hex(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
	// Small values are padded to 16 digits. The reader depends on this width, as it refuses a
	// digest or hash with fewer digits.
	EXPECT_EQ(Fnv1a::hex(0x1ull), "0000000000000001");

	// Numbers go in lowest byte first, whatever the machine.
	Fnv1a number;
	// A negative number shows the byte order and the sign at once: -2 must go in as fe ff ff ff,
	// where highest byte first would give ff ff ff fe.
	number.addInt32(-2);
	ByteHash expected;
	expected.bytes(std::string("\xfe\xff\xff\xff", 4));
	EXPECT_EQ(number.value(), expected.value);
}

TEST_F(ReplayFileTest, StateHashCoversTheLivePiecesAndTheMoneyInTheDocumentedLayout)
{
	const PieceType &rook = *match->typeNamed("Rook");
	// The rook stays and is used for the changes further down. The pawn is placed only to be
	// removed, so that the match holds a dead piece the hash has to pass over.
	const int32_t rookSlot = MatchSetup(*match).placePiece(rook, Side::White, 200, 100);
	const int32_t pawnSlot = MatchSetup(*match).placePiece(*match->typeNamed("Pawn"), Side::Black, 20, 30);
	MatchSetup(*match).removePiece(pawnSlot);
	MatchSetup(*match).setMoney(Side::White, 12);
	MatchSetup(*match).setMoney(Side::Black, -3);

	// The two kings, then the rook; the removed pawn is left out.
	ByteHash expected;
	// FNV-1a depends on order, so the pieces are taken as pieces() lists them and each gives its
	// six values in this sequence. Three live pieces of 24 bytes and two sums of 4 bytes make 80
	// bytes in all.
	for(const Piece &piece : match->pieces())
		if(!piece.dead)
			for(int32_t value : {piece.slot, piece.type->index, int32_t(piece.side), piece.x, piece.y, piece.energy})
				expected.int32(value);
	// White's money goes before Black's, after the last piece. The negative sum checks that money
	// is hashed as a signed 32-bit number.
	expected.int32(12);
	expected.int32(-3);
	EXPECT_EQ(stateHash(*match), expected.value);
	// Confirms that the loop above really hashed two kings and the rook; a pawn still counted as
	// alive would make this 4.
	EXPECT_EQ(match->liveCount(Side::White) + match->liveCount(Side::Black), 3);

	// Each counted value moves it; a selection or a destination does not.
	const uint64_t before = stateHash(*match);
	MatchSetup(*match).editPiece(rookSlot).selected = true;
	MatchSetup(*match).editPiece(rookSlot).destination = CellRect{1, 2, 3, 4};
	EXPECT_EQ(stateHash(*match), before);
	const struct {
		const char *what;
		// A plain function pointer is enough because the lambdas capture nothing: each receives
		// the match and the rook's slot when it is called, as the match it changes is built only
		// later, in the loop.
		void (*change)(Match &, int32_t);
	} changes[] = {
		{"energy", [](Match &m, int32_t slot) { MatchSetup(m).editPiece(slot).energy += 1; }},
		{"x", [](Match &m, int32_t slot) { MatchSetup(m).editPiece(slot).x += 1; }},
		{"y", [](Match &m, int32_t slot) { MatchSetup(m).editPiece(slot).y -= 1; }},
		{"side", [](Match &m, int32_t slot) { MatchSetup(m).editPiece(slot).side = Side::Black; }},
		{"type", [](Match &m, int32_t slot) { MatchSetup(m).editPiece(slot).type = m.typeNamed("Queen"); }},
		{"White's money", [](Match &m, int32_t) { MatchSetup(m).setMoney(Side::White, 13); }},
		{"Black's money", [](Match &m, int32_t) { MatchSetup(m).setMoney(Side::Black, 0); }},
		{"a removal", [](Match &m, int32_t slot) { MatchSetup(m).removePiece(slot); }},
	};
	for(const auto &c : changes)
	{
		// Each change gets a freshly built match, so that it is judged alone and a second change
		// cannot hide or undo the first.
		std::unique_ptr<Match> copy = loadMatch(7);
		// The same placements in the same order as above, the removed pawn included, because the
		// slot is one of the hashed values and has to come out the same.
		const int32_t slot = MatchSetup(*copy).placePiece(*copy->typeNamed("Rook"), Side::White, 200, 100);
		const int32_t gone = MatchSetup(*copy).placePiece(*copy->typeNamed("Pawn"), Side::Black, 20, 30);
		MatchSetup(*copy).removePiece(gone);
		MatchSetup(*copy).setMoney(Side::White, 12);
		MatchSetup(*copy).setMoney(Side::Black, -3);
		// The rebuilt match must first hash like the original one. Otherwise the inequality below
		// would hold for any change, even for one the hash ignores.
		ASSERT_EQ(stateHash(*copy), before) << c.what;
		c.change(*copy, slot);
		EXPECT_NE(stateHash(*copy), before) << c.what;
	}
}

// The digest is defined over the files the match reads, in the order it reads
// them; a small data set with a missing piece file shows every part of it.
TEST(DataDigestTest, HashesTheMatchFilesInReadingOrderByTheDocumentedLayout)
{
	test::TempDir dir;
	// The rows stand in reading order: each list comes first, followed by the files it names in
	// the list's own order. That is why slow is before fast; sorting the names would give another
	// digest.
	const std::vector<std::pair<std::string, std::string>> files = {
		{"AI/behaviours", "slow fast\n"},
		{"AI/slow", "Slow enemy_cover 1\n"},
		{"AI/fast", "Fast own_value -2\n"},
		{"Pieces/pieces", "pawn\tghost\n"},
		{"Pieces/pawn", "Pawn 32 1 0 m 0 1\n"},
	};
	for(const auto &file : files)
		test::writeFile(dir / ("Resources/" + file.first), file.second);
	// This file is left out of the expected hash on purpose: the digest must not take in a file
	// that the match itself does not read.
	test::writeFile(dir / "Resources/buttons", "0 0 10 10 help\n");

	ByteHash expected;
	for(const auto &file : files)
		expected.file(file.first, file.second);
	// The list names a piece file that is not there.
	expected.bytes("Pieces/ghost");
	expected.bytes(std::string(1, '\0'));
	// A missing file gives its name, the zero byte and then eight 0xff bytes instead of a content
	// and its length. An empty file would end in a length of zero, so the two cannot be confused.
	expected.uint64(~0ull);
	EXPECT_EQ(dataDigest(dir / "Resources"), expected.value);

	// From inside the directory, the call without a path must find Resources by itself and come to
	// the same value as the call that names the folder.
	test::InDirectory here(dir.path());
	EXPECT_EQ(dataDigest(), expected.value);
}

TEST_F(ReplayFileTest, DataDigestChangesWithEveryTextFileTheMatchReadsAndNoOther)
{
	const uint64_t shipped = dataDigest();
	const test::ProgramRun printed = runSim("--data-digest");
	ASSERT_EQ(printed.code, 0) << printed.err;
	// The program prints the 16 digits and a line break and nothing else, so its output can be
	// compared as a whole with the digest computed in this process.
	EXPECT_EQ(printed.out, Fnv1a::hex(shipped) + "\n");
	EXPECT_EQ(printed.err, "");

	// Even a single added space or line break has to change the digest of a file the match reads,
	// as the digest covers raw bytes and not what they mean.
	const struct {
		const char *file;
		const char *added;
		bool changes;
	} cases[] = {
		{"AI/behaviours", "\n", true},
		{"AI/hunter", " ", true},
		{"AI/soldier", "own_value 1\n", true},
		{"AI/phalanx", "\n", true},
		{"Pieces/pieces", "\n", true},
		{"Pieces/pawn", "m 0 3\n", true},
		{"Pieces/king", "\n", true},
		{"buttons", "\n", false},
		{"Fonts/trabajo/README", "\n", false},
	};
	for(const auto &c : cases)
	{
		const std::string path = dir / (std::string("Resources/") + c.file);
		// The original is kept and written back at the end of the turn, so each row differs from
		// the shipped set in one file only.
		const std::string original = test::readFile(path);
		test::writeFile(path, original + c.added);
		EXPECT_EQ(dataDigest() != shipped, c.changes) << c.file;
		const test::ProgramRun run = runSim("--data-digest");
		EXPECT_EQ(run.out == printed.out, !c.changes) << c.file << ": " << run.out;
		test::writeFile(path, original);
	}
	// Shows that every file was restored; without this the check after it could pass because of a
	// leftover change.
	EXPECT_EQ(dataDigest(), shipped);

	// A behaviour moved in the list is read in another order.
	test::writeFile(dir / "Resources/AI/behaviours", "soldier\nhunter\ncautious\ncharge\nphalanx\n");
	EXPECT_NE(dataDigest(), shipped);
}

TEST_F(ReplayFileTest, WritesEachRecordInItsExactForm)
{
	// The largest 32-bit seed must not come out negative, and a digest that starts with a zero
	// digit must keep it.
	EXPECT_EQ(ReplayFormat::head(4294967295u, 0x0123456789abcdefull),
		"velmor-replay 1\nseed 4294967295\ndata 0123456789abcdef\n");

	ReplayRecord record;
	// The kind is not set here: a new record is expected to be an order already, and the check on
	// the records read back relies on the same.
	record.step = 1200;
	const struct {
		Order order;
		const char *line;
	} orders[] = {
		{Order::select(Side::White, CellRect{0, 0, 401, 281}), "1200 White select 0 0 401 281"},
		{Order::selectOwn(Side::Black, CellRect{3, -4, 5, 6}), "1200 Black select_own 3 -4 5 6"},
		{Order::send(Side::Black, CellRect{-3, 7, 1, 2147483647}), "1200 Black order -3 7 1 2147483647"},
		{Order::selectType(Side::White, "Pawn", true), "1200 White select_type Pawn keep"},
		{Order::selectType(Side::Black, "King", false), "1200 Black select_type King only"},
		{Order::forType(Order::Kind::StepBehaviour, Side::White, "Queen"), "1200 White behaviour Queen"},
		{Order::forType(Order::Kind::BuySpeed, Side::Black, "Rook"), "1200 Black speed Rook"},
		{Order::forType(Order::Kind::BuyBlock, Side::White, "Knight"), "1200 White block Knight"},
		{Order::sellPawns(Side::Black), "1200 Black sell"},
		{Order::groupSet(Side::White, 1), "1200 White group_set 1"},
		{Order::groupSelect(Side::Black, 9), "1200 Black group_select 9"},
		{Order::rally(Side::White, "Rook", CellRect{-5, 6, 7, 2147483647}), "1200 White rally Rook -5 6 7 2147483647"},
		{Order::rallyNone(Side::Black, "King"), "1200 Black rally King none"},
	};
	std::string text = head;
	for(const auto &c : orders)
	{
		record.order = c.order;
		EXPECT_EQ(ReplayFormat::line(record), c.line);
		// The expected line is collected, not the writer's output, so the reader is tested against
		// the exact form even where the writer gets it wrong.
		text += std::string(c.line) + "\n";
	}
	ReplayRecord hash;
	hash.kind = ReplayRecord::Kind::Hash;
	// The step may not be lower than the orders' 1200, because the text is read back below and the
	// reader refuses steps that go backwards. The end record may share step 1800 with the hash.
	hash.step = 1800;
	hash.hash = 0xfedcba9876543210ull;
	EXPECT_EQ(ReplayFormat::line(hash), "hash 1800 fedcba9876543210");
	ReplayRecord end;
	end.kind = ReplayRecord::Kind::End;
	end.step = 1800;
	const std::pair<MatchResult, const char *> results[] = {{MatchResult::Running, "end 1800 running"},
		{MatchResult::WhiteWins, "end 1800 white"}, {MatchResult::BlackWins, "end 1800 black"},
		{MatchResult::Draw, "end 1800 draw"}};
	for(const auto &result : results)
	{
		// The same record is used for every result and keeps the last one, a draw, which is what
		// the text below carries and the reader has to give back.
		end.result = result.first;
		EXPECT_EQ(ReplayFormat::line(end), result.second);
	}
	// The end record must be the last line, since the reader refuses any record after it.
	text += ReplayFormat::line(hash) + "\n" + ReplayFormat::line(end) + "\n";

	// The reader gives back what was written, line by line.
	std::vector<ReplayRecord> records;
	EXPECT_EQ(readAll(text, match->chessSet(), records), "");
	// Thirteen orders, the hash and the end make 15 records. This has to be an ASSERT, because the
	// checks below index into the vector.
	ASSERT_EQ(records.size(), std::size(orders) + 2);
	for(size_t i = 0; i < std::size(orders); ++i)
	{
		EXPECT_EQ(records[i].kind, ReplayRecord::Kind::Order);
		EXPECT_EQ(records[i].step, 1200);
		EXPECT_EQ(records[i].order, orders[i].order) << orders[i].line;
		EXPECT_EQ(records[i].line, static_cast<int>(4 + i));
	}
	const size_t last = std::size(orders);
	EXPECT_EQ(records[last].kind, ReplayRecord::Kind::Hash);
	EXPECT_EQ(records[last].hash, 0xfedcba9876543210ull);
	EXPECT_EQ(records[last + 1].kind, ReplayRecord::Kind::End);
	EXPECT_EQ(records[last + 1].result, MatchResult::Draw);
	// readAll keeps its reader to itself, so a second one is made to look at the seed and the
	// digest taken from the head.
	std::unique_ptr<ReplayReader> reader = readerOf(text);
	ASSERT_TRUE(reader->readHead());
	EXPECT_EQ(reader->seed(), 7u);
	EXPECT_EQ(reader->dataDigest(), dataDigest());
}

namespace {
	// One broken file and the fault it must give, shared by the reader's test and by the test that
	// runs both programs.
	struct MalformedCase {
		const char *what;
		// The whole file when it replaces the head, else the lines after it.
		std::string text;
		bool withHead;
		int line;
		// Only a part of the message, searched for anywhere after the file name and line.
		const char *reason;
	};

	// Two rows depend on exact lengths. The zero byte's text is given as 13 characters, because a
	// bare literal would stop after the ninth. The line one character too long has 20 characters
	// before its name, 1000 in it and 5 after, 1025 against a limit of 1024.
	const MalformedCase malformedCases[] = {
		{"an empty file", "", false, 1, "the file is empty"},
		{"another kind of file", "Pawn 32 1 0\n", false, 1, "no replay"},
		{"another format version", "velmor-replay 2\nseed 7\n", false, 1, "another format"},
		{"a head cut after its first line", "velmor-replay 1\n", false, 2, "ends before its seed line"},
		{"a negative seed", "velmor-replay 1\nseed -1\n", false, 2, "is not a whole number from 0 to 4294967295"},
		{"a seed past 32 bits", "velmor-replay 1\nseed 4294967296\n", false, 2, "\"4294967296\" is not a whole"},
		{"no data line", "velmor-replay 1\nseed 7\n", false, 3, "ends before its data line"},
		{"an upper-case digest", "velmor-replay 1\nseed 7\ndata CD924F6F1C28CCDD\n", false, 3,
			"not 16 lowercase hex digits"},
		{"a short digest", "velmor-replay 1\nseed 7\ndata cd924f\n", false, 3, "not 16 lowercase hex digits"},
		{"the head's lines swapped", "velmor-replay 1\ndata 0000000000000000\nseed 7\n", false, 2,
			"not \"seed S\""},
		{"an unknown record", "0 White sell\nteleport 3 4\n", true, 5, "unknown record \"teleport\""},
		{"an unknown order", "0 White jump 1 2 3 4\n", true, 4, "unknown order \"jump\""},
		{"a lower-case side", "0 white sell\n", true, 4, "neither White nor Black"},
		{"steps going backwards", "5 White sell\n3 White sell\n", true, 5, "step 3 comes after step 5"},
		{"a hash before an earlier order", "600 White sell\nhash 10 0000000000000000\n", true, 5,
			"step 10 comes after step 600"},
		{"an end before the last order", "9 Black sell\nend 8 running\n", true, 5, "step 8 comes after step 9"},
		{"a negative step", "-1 White sell\n", true, 4, "the step \"-1\" is not a whole number"},
		{"a step past 31 bits", "2147483648 White sell\n", true, 4, "not a whole number from 0 to 2147483647"},
		{"a letter in a rectangle", "0 White select 1 2 x 4\n", true, 4, "\"x\" is not a whole number"},
		{"a number past 32 bits", "0 White order 1 2 3 2147483648\n", true, 4, "\"2147483648\" is not a whole"},
		{"a rectangle short of a number", "0 White select 1 2 3\n", true, 4, "takes 4 words after it, not 3"},
		{"an extra word", "0 White sell now\n", true, 4, "takes 0 words after it, not 1"},
		{"a name no type has", "0 White speed Dragon\n", true, 4, "no piece type is named \"Dragon\""},
		{"a name in the wrong case", "0 Black block pawn\n", true, 4, "no piece type is named \"pawn\""},
		{"a selection neither kept nor replaced", "0 White select_type Pawn all\n", true, 4, "keep or only"},
		{"a hash of 15 digits", "hash 0 cbf29ce48422232\n", true, 4, "not 16 lowercase hex digits"},
		{"a hash without its step", "hash cbf29ce484222325\n", true, 4, "takes two words"},
		{"an unknown result", "end 0 won\n", true, 4, "none of running, white, black and draw"},
		{"a record after the end", "end 0 running\n0 White sell\n", true, 5, "a record after the end"},
		{"a truncated last line", "0 White sell\n1 White se", true, 5, "cut short"},
		{"a file cut after a word", "0 White sell", true, 4, "no line break at its end"},
		{"two spaces", "0  White sell\n", true, 4, "single spaces"},
		{"a space at the end", "0 White sell \n", true, 4, "single spaces"},
		{"an empty line", "0 White sell\n\n", true, 5, "an empty line"},
		{"a Windows line break", "0 White sell\r\n", true, 4, "unknown order \"sell?\""},
		{"a zero byte", std::string("0 White s\0ll\n", 13), true, 4, "unknown order \"s?ll\""},
		{"a line too long", "0 White select " + std::string(5000, '1') + "\n", true, 4, "longer than 1024"},
		{"a line one character too long", "0 White select_type " + std::string(1000, 'Q') + " only\n", true, 4,
			"longer than 1024"},
		{"a group without its number", "0 White group_set\n", true, 4, "takes 1 word after it, not 0"},
		{"group 0", "0 White group_set 0\n", true, 4, "the group \"0\" is not a whole number from 1 to 9"},
		{"group 10", "0 Black group_select 10\n", true, 4, "the group \"10\" is not a whole number from 1 to 9"},
		{"a negative group", "0 Black group_select -1\n", true, 4, "is not a whole number from 1 to 9"},
		{"a rally without cells", "0 White rally Pawn\n", true, 4, "takes a type's name and then X Y W H, or none"},
		{"a rally short of a number", "0 White rally Pawn 1 2 3\n", true, 4, "X Y W H, or none"},
		{"a rally cleared in other words", "0 White rally Pawn off\n", true, 4, "X Y W H, or none"},
		{"a rally for a name no type has", "0 White rally Dragon 1 2 3 4\n", true, 4,
			"no piece type is named \"Dragon\""},
		{"a rally with a letter in its cells", "0 White rally Pawn 1 2 3 x\n", true, 4, "\"x\" is not a whole number"},
	};
}

TEST_F(ReplayFileTest, TheReaderRefusesEachMalformedFileAtItsLine)
{
	for(const MalformedCase &c : malformedCases)
	{
		SCOPED_TRACE(c.what);
		std::vector<ReplayRecord> records;
		const std::string problem = readAll((c.withHead ? head : "") + c.text, match->chessSet(), records);
		const std::string where = "game.velmor-replay:" + std::to_string(c.line) + ": ";
		// Comparing just the first characters makes this a test of how the problem begins: the
		// name and line must lead the message, not merely occur in it.
		EXPECT_EQ(problem.compare(0, where.size(), where), 0) << problem;
		EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
		// One line, whatever bytes the file held.
		EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
		// The bound matters for the rows with very long lines: a word of 5,000 characters must not
		// be copied into the message.
		EXPECT_LT(problem.size(), 200u) << problem;
	}
}

// The programs say the reader's reason and exit with 2 without printing a
// result, the game before it opens its window.
TEST_F(ReplayFileTest, BothProgramsRefuseAMalformedFileWithItsLineAndStatusTwo)
{
	for(const MalformedCase &c : malformedCases)
	{
		SCOPED_TRACE(c.what);
		test::writeFile(dir / "bad.velmor-replay", (c.withHead ? head : "") + c.text);
		const std::string where = "bad.velmor-replay:" + std::to_string(c.line) + ": ";

		const test::ProgramRun sim = runSim("--replay bad.velmor-replay");
		// Status 2 stands for a file that is malformed. A well-formed file that does not fit the
		// data set gives 1, as AReplayOfAnotherDataSetIsRefusedInOneLine checks.
		EXPECT_EQ(sim.code, 2);
		EXPECT_EQ(sim.out, "");
		// Stops the test unless there is exactly one line, because the log check further down
		// takes the first line of this output.
		ASSERT_EQ(test::lines(sim.err).size(), 1u) << sim.err;
		EXPECT_EQ(sim.err.compare(0, where.size(), where), 0) << sim.err;
		EXPECT_NE(sim.err.find(c.reason), std::string::npos) << sim.err;

		// The game reads the head alone before the window opens; a fault
		// after it stops the replay on screen instead.
		if(c.withHead)
			continue;
		const test::ProgramRun game = test::runProgram(dir.path(),
			"'" + test::binaryDir() + "/velmor' --replay bad.velmor-replay");
		EXPECT_EQ(game.code, 2);
		// Both programs must print the same text to the last byte, so the simulator's checked
		// message serves as the expected one for the game.
		EXPECT_EQ(game.err, sim.err);
		// The game also writes the refusal to its log in the directory it runs in, as an ERROR
		// entry holding the same line.
		EXPECT_NE(test::readFile(dir / "Velmor.log").find("\nERROR:   " + test::lines(sim.err)[0]), std::string::npos);
	}
}

TEST_F(ReplayFileTest, AReplayOfAnotherDataSetIsRefusedInOneLine)
{
	// The shortest replay that can pass: the hash of the untouched match at step 0 and an end at
	// the same step, so no step has to be played.
	test::writeFile(dir / "good.velmor-replay", head + "hash 0 " + Fnv1a::hex(stateHash(*match)) + "\nend 0 running\n");
	const test::ProgramRun fine = runSim("--replay good.velmor-replay");
	EXPECT_EQ(fine.code, 0) << fine.err;
	EXPECT_EQ(fine.out, "replay good.velmor-replay: 1 hashes matched, step 0, result running\n");

	// One more move in the queen's file changes the digest of the data on disk, while the replay's
	// head still carries the digest from before.
	test::writeFile(dir / "Resources/Pieces/queen", test::readFile(dir / "Resources/Pieces/queen") + "m 0 9\n");
	const test::ProgramRun sim = runSim("--replay good.velmor-replay");
	// The file itself is well formed and was accepted a moment ago, so the refusal is status 1 and
	// not the 2 of a malformed file.
	EXPECT_EQ(sim.code, 1);
	EXPECT_EQ(sim.out, "");
	ASSERT_EQ(test::lines(sim.err).size(), 1u) << sim.err;
	EXPECT_NE(sim.err.find("another data set"), std::string::npos) << sim.err;
	// The digest is computed again here, after the edit, so the message has to name the data set
	// that is now in place.
	EXPECT_NE(sim.err.find(Fnv1a::hex(dataDigest())), std::string::npos) << sim.err;

	const test::ProgramRun game = test::runProgram(dir.path(), "'" + test::binaryDir() + "/velmor' --replay good.velmor-replay");
	EXPECT_EQ(game.code, 1);
	ASSERT_EQ(test::lines(game.err).size(), 1u) << game.err;
	EXPECT_NE(game.err.find("another data set"), std::string::npos) << game.err;
	// Refused before the window opened: nothing was loaded.
	EXPECT_EQ(test::readFile(dir / "Velmor.log").find("Initiating interface"), std::string::npos);
}

TEST(GameOptionsTest, ReadsTheGamesCommandLine)
{
	// Seed 0 appears both as a given seed and as the value when none is given, so only seedGiven
	// tells them apart. In the same way record is true with an empty recordFile when no file was
	// named. A word that starts another option is not taken as that file, but a single "-" is.
	const struct {
		std::vector<std::string> arguments;
		bool seedGiven;
		uint32_t seed;
		bool record;
		const char *recordFile;
		const char *replayFile;
	} cases[] = {
		{{}, false, 0, false, "", ""},
		{{"--seed", "0"}, true, 0, false, "", ""},
		{{"--seed", "4294967295"}, true, 4294967295u, false, "", ""},
		{{"--record"}, false, 0, true, "", ""},
		{{"--record", "--seed", "12"}, true, 12, true, "", ""},
		{{"--seed", "12", "--record", "my game"}, true, 12, true, "my game", ""},
		{{"--record", "-"}, false, 0, true, "-", ""},
		{{"--replay", "a.velmor-replay"}, false, 0, false, "", "a.velmor-replay"},
	};
	for(const auto &c : cases)
	{
		// New options for every row, so nothing a former row set can carry over into the values
		// expected to be absent.
		GameOptions options;
		std::string error;
		ASSERT_TRUE(options.parse(c.arguments, error)) << error;
		EXPECT_EQ(options.seedGiven, c.seedGiven);
		EXPECT_EQ(options.seed, c.seed);
		EXPECT_EQ(options.record, c.record);
		EXPECT_EQ(options.recordFile, c.recordFile);
		EXPECT_EQ(options.replayFile, c.replayFile);
		EXPECT_FALSE(options.helpAsked);
	}
}

TEST(GameOptionsTest, ReadsTheOpponentsStrength)
{
	const struct {
		std::vector<std::string> arguments;
		Strength opponent;
	} cases[] = {
		{{}, Strength::None},
		{{"--opponent", "easy"}, Strength::Easy},
		{{"--opponent", "normal", "--seed", "3"}, Strength::Normal},
		{{"--record", "--opponent", "hard"}, Strength::Hard},
	};
	for(const auto &c : cases)
	{
		GameOptions options;
		std::string error;
		ASSERT_TRUE(options.parse(c.arguments, error)) << error;
		EXPECT_EQ(options.opponent, c.opponent);
		// The flag can be derived from the strength because None stands only in the row without
		// the option; "--opponent none" is refused, as the test of bad arguments shows.
		EXPECT_EQ(options.opponentGiven, c.opponent != Strength::None);
	}
	// The option takes its word even where the file of --record could go.
	GameOptions options;
	std::string error;
	ASSERT_TRUE(options.parse({"--record", "--opponent", "easy"}, error)) << error;
	EXPECT_EQ(options.recordFile, "");
}

TEST(GameOptionsTest, RefusesBadArgumentsBeforeWritingAnything)
{
	// Each row is pasted into the command as it stands, so '' arrives as an empty word. Options
	// that exclude each other are listed in both orders, since a check made only when the second
	// one is read could miss a pair.
	const char *const cases[] = {
		"--bogus",
		"extra",
		"--seed",
		"--seed x",
		"--seed -1",
		"--seed +4",
		"--seed 4294967296",
		"--seed 1 --seed 2",
		"--record a --record b",
		"--record ''",
		"--replay",
		"--replay ''",
		"--replay a --replay b",
		"--replay a --seed 3",
		"--replay a --record",
		"--record --replay a",
		"--opponent",
		"--opponent none",
		"--opponent expert",
		"--opponent Easy",
		"--opponent ''",
		"--opponent easy --opponent hard",
		"--replay a --opponent easy",
		"--opponent hard --replay a",
	};
	// One directory serves all rows and starts empty. The check after each run that it still is
	// also covers the log: a refused command line must not even create that.
	test::TempDir dir;
	for(const char *arguments : cases)
	{
		const test::ProgramRun run = test::runProgram(dir.path(), "'" + test::binaryDir() + "/velmor' " + arguments);
		EXPECT_EQ(run.code, 2) << arguments;
		EXPECT_EQ(run.out, "") << arguments;
		// Eight is the length of "velmor: ", so this checks that the message starts with the
		// program's name.
		EXPECT_EQ(run.err.compare(0, 8, "velmor: "), 0) << arguments << ": " << run.err;
		EXPECT_NE(run.err.find("usage: velmor [--seed S] [--record [FILE]]"), std::string::npos) << run.err;
		EXPECT_TRUE(fs::is_empty(dir.path())) << arguments << " wrote a file";
	}
}

TEST(SimReplayOptionsTest, RefusesArgumentsAReplayCannotTake)
{
	test::TempDir dir;
	// A replay brings its own seed, length and sides, so any option that sets one of these is
	// refused beside it, whichever of the two comes first.
	const char *const cases[] = {
		"--replay",
		"--replay ''",
		"--replay a --replay b",
		"--replay a --seed 3",
		"--replay a --steps 10",
		"--replay a --matches 2",
		"--replay a --jobs 2",
		"--replay a --white easy",
		"--black hard --replay a",
		"--data-digest --seed 1",
		"--replay a --data-digest",
	};
	for(const char *arguments : cases)
	{
		const test::ProgramRun run = test::runProgram(dir.path(),
			"'" + test::binaryDir() + "/tools/velmor-sim' " + arguments);
		EXPECT_EQ(run.code, 2) << arguments;
		EXPECT_EQ(run.out, "") << arguments;
		// The usage line for replays must be part of the message, which shows that the arguments
		// were refused and not a file that could not be read.
		EXPECT_NE(run.err.find("velmor-sim --replay FILE [--dump FILE]"), std::string::npos) << run.err;
	}
}

// A type's picture selects by the name its Button gives, which a data set
// may lack; the order still clears the side's selection, so the reader takes
// any one word there, up to the longest line the writer can give.
TEST_F(ReplayFileTest, ASelectionByTypeTakesAnyNameUpToTheLongestLine)
{
	// 20 characters before the name, 999 in it and 5 after make 1024, the longest line allowed.
	// One more Q is the row in malformedCases that is refused.
	const std::string longest = "0 White select_type " + std::string(999, 'Q') + " only";
	ASSERT_EQ(longest.size(), ReplayReader::longestLine);
	// Dragon is a name the data set lacks. The reader refuses it for speed and for rally, yet has
	// to take it for a selection by type.
	const std::string text = head + "0 White select_type Dragon keep\n" + longest + "\nend 0 running\n";
	std::vector<ReplayRecord> records;
	EXPECT_EQ(readAll(text, match->chessSet(), records), "");
	ASSERT_EQ(records.size(), 3u);
	EXPECT_EQ(records[0].order, Order::selectType(Side::White, "Dragon", true));
	EXPECT_EQ(records[1].order, Order::selectType(Side::White, std::string(999, 'Q'), false));
}

// A data set may name a type at any length; the lines its orders make are
// read back whole, and only just longer ones are refused.
TEST_F(ReplayFileTest, ATypeNamedAtLengthIsReadBackInEveryOrder)
{
	// Longer than 1024 by itself, so a fixed line limit would refuse every order that carries this
	// name.
	const std::string name(1100, 'E');
	const std::string queenFile = dir / "Resources/Pieces/queen";
	const std::string queen = test::readFile(queenFile);
	// The next line cuts off five characters to replace the name, which is right only while the
	// file starts with "Queen".
	ASSERT_EQ(queen.compare(0, 5, "Queen"), 0);
	test::writeFile(queenFile, name + queen.substr(5));
	// The match has to be loaded again: the fixture's own one was built before the file changed
	// and still calls the type Queen.
	std::unique_ptr<Match> renamed = loadMatch(7);
	ASSERT_TRUE(renamed);
	ASSERT_TRUE(renamed->typeNamed(name));
	// The rally uses the lowest 32-bit number four times, as its 11 characters are the longest a
	// coordinate can take. It is written as a subtraction because 2147483648 does not fit an int
	// before the minus is applied.
	const Order orders[] = {
		Order::selectType(Side::Black, name, false),
		Order::forType(Order::Kind::StepBehaviour, Side::Black, name),
		Order::forType(Order::Kind::BuySpeed, Side::White, name),
		Order::forType(Order::Kind::BuyBlock, Side::White, name),
		Order::rally(Side::Black, name, CellRect{-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1}),
		Order::rallyNone(Side::White, name),
	};
	// The head still holds the digest from before the rename. That does no harm, since the reader
	// only reads the digest and the comparison with the data is made elsewhere.
	std::string text = head;
	for(const Order &order : orders)
	{
		ReplayRecord record;
		record.kind = ReplayRecord::Kind::Order;
		// The largest step has ten digits and so gives the longest lines; all orders may share it,
		// as equal steps are not a step backwards.
		record.step = 2147483647;
		record.order = order;
		text += ReplayFormat::line(record) + "\n";
	}
	std::vector<ReplayRecord> records;
	EXPECT_EQ(readAll(text, renamed->chessSet(), records), "");
	ASSERT_EQ(records.size(), std::size(orders));
	for(size_t i = 0; i < std::size(orders); ++i)
		EXPECT_EQ(records[i].order, orders[i]) << i;

	// The limit follows from the names in the chess set. The two blanks in a row below mark where
	// the name goes: 34 + 1100 characters for the selection and 71 + 1100 for the rally, so the
	// limit must be at least 1171.
	const size_t limit = ReplayReader::lineLimit(renamed->chessSet());
	EXPECT_GE(limit, std::string("2147483647 Black select_type  only").size() + name.size());
	EXPECT_GE(limit, std::string("2147483647 Black rally  -2147483648 -2147483648 -2147483648 -2147483648").size()
		+ name.size());
	// A name as long as the limit itself, with 25 characters around it, is certain to be over. The
	// message must name the limit worked out for this data set and not the usual 1024.
	const std::string tooLong = head + "0 White select_type " + std::string(limit, 'E') + " only\n";
	EXPECT_NE(readAll(tooLong, renamed->chessSet(), records).find("longer than " + std::to_string(limit)),
		std::string::npos);
}

// Two orders are the same when they do the same: keep narrows a selection
// by type instead of replacing it.
TEST(OrderTest, EqualOrdersAreThoseThatDoTheSame)
{
	const CellRect cells{1, 2, 3, 4};
	// The two orders of a row come from separate calls, so they can only be equal by their values.
	// Most unequal rows differ in one thing alone, such as the side, the type, a cell or the kind,
	// so an operator that forgets it fails there.
	const struct {
		Order a, b;
		bool equal;
	} cases[] = {
		{Order::selectType(Side::White, "Pawn", true), Order::selectType(Side::White, "Pawn", true), true},
		{Order::selectType(Side::White, "Pawn", true), Order::selectType(Side::White, "Pawn", false), false},
		{Order::selectType(Side::White, "Pawn", true), Order::selectType(Side::White, "Rook", true), false},
		{Order::selectType(Side::White, "Pawn", true), Order::selectType(Side::Black, "Pawn", true), false},
		{Order::select(Side::White, cells), Order::select(Side::White, cells), true},
		{Order::select(Side::White, cells), Order::selectOwn(Side::White, cells), false},
		{Order::select(Side::White, cells), Order::send(Side::White, cells), false},
		{Order::send(Side::Black, cells), Order::send(Side::Black, CellRect{1, 2, 3, 5}), false},
		{Order::sellPawns(Side::Black), Order::sellPawns(Side::Black), true},
		{Order::sellPawns(Side::Black), Order::sellPawns(Side::White), false},
		{Order::forType(Order::Kind::BuySpeed, Side::White, "Pawn"),
			Order::forType(Order::Kind::BuyBlock, Side::White, "Pawn"), false},
		{Order::forType(Order::Kind::BuySpeed, Side::White, "Pawn"),
			Order::forType(Order::Kind::BuySpeed, Side::White, "Rook"), false},
		{Order::groupSet(Side::White, 3), Order::groupSet(Side::White, 3), true},
		{Order::groupSet(Side::White, 3), Order::groupSet(Side::White, 4), false},
		{Order::groupSet(Side::White, 3), Order::groupSelect(Side::White, 3), false},
		{Order::groupSelect(Side::White, 3), Order::groupSelect(Side::Black, 3), false},
		{Order::rally(Side::White, "Pawn", cells), Order::rally(Side::White, "Pawn", cells), true},
		{Order::rally(Side::White, "Pawn", cells), Order::rally(Side::White, "Rook", cells), false},
		{Order::rally(Side::White, "Pawn", cells), Order::rally(Side::White, "Pawn", CellRect{1, 2, 3, 5}), false},
		{Order::rally(Side::White, "Pawn", cells), Order::rallyNone(Side::White, "Pawn"), false},
		{Order::rallyNone(Side::White, "Pawn"), Order::rallyNone(Side::White, "Pawn"), true},
		{Order::send(Side::White, cells), Order::rally(Side::White, "Pawn", cells), false},
	};
	for(size_t i = 0; i < std::size(cases); ++i)
	{
		EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
		// Both operators are checked for every row, so that one cannot be changed without the
		// other.
		EXPECT_EQ(cases[i].a != cases[i].b, !cases[i].equal) << "case " << i;
	}
}
