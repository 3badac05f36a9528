/*
 * Checks how the text files that define piece types, behaviours and Buttons turn into objects, log
 * entries and problem notes. The tests write small files under a temporary working directory, run
 * a reader or list loader on them, and compare the fields, the captured log and the report with
 * literal expectations. Files must be in place and log capture started before a reader runs, since
 * the readers find files through the working directory. Loaded lists own their entries, and
 * SideSettings is then built from a chess set and a behaviour list to see which rate, behaviour
 * and block chance each side begins with. Small helpers flatten offsets and factors into integer
 * pairs, which makes whole lists comparable in one expectation.
 */
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "content/ContentReport.h"
#include "match/SideSettings.h"
#include "screen/panel/ButtonList.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {
	using Cell = std::pair<int32_t, int32_t>;
	using Factor = std::pair<int32_t, int32_t>;

	// Flattens offsets to (dx, dy) pairs, because pairs already have equality and can be printed
	// by the test library when a check fails. Order and duplicates are kept, so comparing two
	// results also compares how the file's entries were ordered. An empty list gives an empty
	// result.
	std::vector<Cell> cells(const std::vector<Offset> &offsets)
	{
		std::vector<Cell> result;
		for(const Offset &offset : offsets)
			result.emplace_back(offset.dx, offset.dy);
		return result;
	}

	// Does for factors what cells() does for offsets. The kind is cast to an integer, so a failure
	// shows the enumerator's number rather than its name.
	std::vector<Factor> factors(const Behaviour &behaviour)
	{
		std::vector<Factor> result;
		for(const BehaviourFactor &factor : behaviour.factors)
			result.emplace_back(static_cast<int32_t>(factor.kind), factor.weight);
		return result;
	}

	// Builds an expected pair with the same cast as factors(), so that the tables can name kinds
	// and still compare directly with what was read.
	Factor factor(FactorKind kind, int32_t weight)
	{
		return Factor(static_cast<int32_t>(kind), weight);
	}

	// The log as the game writes it: one INFO entry per text.
	std::string infoEntries(std::initializer_list<std::string> texts)
	{
		std::string result;
		// The line break goes before each entry but the first, so the result has none at its end:
		// the texts "a" and "b" give "INFO:    a", a line break, then "INFO:    b". Tests compare
		// against the whole captured log, so this spacing has to match exactly. No texts give an
		// empty string.
		for(const std::string &text : texts)
			result += (result.empty() ? "" : "\n") + std::string("INFO:    ") + text;
		return result;
	}

	// Expects the five entries that reading one piece file logs, in this fixed order. The count is
	// the number of offset entries read whole, which is larger than the three offset lists
	// together when some tags were unknown.
	std::string pieceLog(const std::string &name, int32_t energy, int32_t value, int32_t sprite, int32_t count)
	{
		return infoEntries({"Piece name: " + name, "Energy per turn: " + std::to_string(energy),
			"Material value: " + std::to_string(value), "Sprite position: " + std::to_string(sprite),
			"Offset count: " + std::to_string(count)});
	}

	// Compares only what comes out of a piece file. The index and the source are left out, since
	// two entries made from the same file differ in their place in the list.
	void expectSameType(const PieceType &a, const PieceType &b)
	{
		EXPECT_EQ(a.name, b.name);
		EXPECT_EQ(a.energyPerTurn, b.energyPerTurn);
		EXPECT_EQ(a.materialValue, b.materialValue);
		EXPECT_EQ(a.spritePosition, b.spritePosition);
		EXPECT_EQ(cells(a.moveOffsets), cells(b.moveOffsets));
		EXPECT_EQ(cells(a.attackOffsets), cells(b.attackOffsets));
		EXPECT_EQ(cells(a.moveAttackOffsets), cells(b.moveAttackOffsets));
	}

	// What each side starts with for a type read alone: its file's rate, the
	// list's second behaviour and no block chance.
	void expectStartingSettings(std::unique_ptr<PieceType> &type, const BehaviourList &behaviours,
		int32_t rate, const Behaviour *behaviour)
	{
		// SideSettings is built from a whole chess set, so the single type is moved into a set of
		// one for the duration of the check. The caller's pointer is null until the last line
		// gives the type back.
		ChessSet set;
		set.push_back(std::move(type));
		const SideSettings settings(set, behaviours);
		for(Side side : {Side::White, Side::Black})
		{
			EXPECT_EQ(settings.of(side, *set[0]).energyRate, rate);
			// Compares addresses, not contents: the settings must refer to the very object in the
			// caller's list, so that list has to outlive this call.
			EXPECT_EQ(settings.of(side, *set[0]).behaviour, behaviour);
			EXPECT_EQ(settings.of(side, *set[0]).blockChance, 0);
		}
		// Returns ownership to the caller. The settings still exist here but are not used after
		// the set's slot has been emptied.
		type = std::move(set[0]);
	}

	// Every test works in a folder of its own, where the readers find
	// Resources/ the way the game does.
	class ContentTest : public testing::Test {
	protected:
		// Takes a path relative to the test's folder. As that folder is also the working
		// directory, text written to "Resources/Pieces/p" is what readPieceType("p") opens. The
		// table tests write the same path for every case and so count on a new write replacing the
		// earlier text.
		void write(const std::string &relative, const std::string &text)
		{
			test::writeFile(dir / relative, text);
		}

		// Has to be declared before inDir: members are initialised in declaration order and
		// inDir's initialiser asks this one for its path. Destruction runs in reverse, so inDir is
		// finished with the folder before the folder object goes.
		test::TempDir dir;
		test::InDirectory inDir{dir.path()};
	};

	// Two behaviours so that the chess set gets its default; the game's files
	// name them in the same way.
	BehaviourList twoBehaviours()
	{
		BehaviourList list;
		// The list takes ownership of the raw pointer. Pointers taken from it with get() stay
		// valid only as long as the list, which is why callers keep it in a local variable.
		list.emplace_back(new Behaviour{"First", {}});
		list.emplace_back(new Behaviour{"Second", {}});
		return list;
	}
}



// Covers the order a piece file is read in: a name, three numbers, then entries of a tag and two
// numbers. The first number that cannot be read whole ends the reading; what was read before it
// stays, and numbers not reached stay 0.
TEST_F(ContentTest, PieceFilesAreReadUpToTheFirstEntryThatCannotBeReadWhole)
{
	struct Case {
		const char *what;
		const char *text;
		const char *name;
		int32_t energy;
		int32_t value;
		int32_t sprite;
		// The three lists hold the offsets tagged m, a and ma in that order of fields, each in
		// file order. Entries with any other tag appear in none of them.
		std::vector<Cell> move;
		std::vector<Cell> attack;
		std::vector<Cell> moveAttack;
		// Counts each entry read whole, whatever its tag. In the knight's file, three ma entries,
		// one m, one a and one x give 6, although only five offsets are kept.
		int32_t count;
	};
	const int32_t lowest = INT32_MIN;
	const int32_t highest = INT32_MAX;
	// Where a row has good entries after a bad one, they prove that reading stops instead of
	// skipping. With "m 1 1", "a 1 1.5" and "ma 3 3", the fraction ends the offsets, so only (1,
	// 1) is kept and the count is 1. The last row shows what still is a number: "+2" reads as 2,
	// "-0" as 0, and both 32-bit extremes are accepted, while 2147483648, one above the highest,
	// is not.
	const std::vector<Case> cases = {
		{"the knight of the example, with a final line break",
			"Knight\n25\n3\n1\nma 1 2\nma 2 1\nma -1 -2\nm 0 1\na 1 1\nx 5 5\n",
			"Knight", 25, 3, 1, {{0, 1}}, {{1, 1}}, {{1, 2}, {2, 1}, {-1, -2}}, 6},
		{"the same on one line without a final line break",
			"Knight 25 3 1 ma 1 2 ma 2 1 ma -1 -2 m 0 1 a 1 1 x 5 5",
			"Knight", 25, 3, 1, {{0, 1}}, {{1, 1}}, {{1, 2}, {2, 1}, {-1, -2}}, 6},
		{"blank lines, tabs and Windows line ends only separate words",
			"\r\n\r\nKnight\r\n\r\n25\t3\r\n 1 \r\nma\t1\r\n2\r\n\r\n\r\n",
			"Knight", 25, 3, 1, {}, {}, {{1, 2}}, 1},
		{"misspelt tags are counted and dropped",
			"Odd 1 2 3\nM 1 1\nam 2 2\nMA 3 3\nma 4 4\nA 5 5\n",
			"Odd", 1, 2, 3, {}, {}, {{4, 4}}, 5},
		{"a number in the place of a tag is a tag none of the three",
			"Odd 1 2 3\n5 1 1\nm 2 2\n",
			"Odd", 1, 2, 3, {{2, 2}}, {}, {}, 2},
		{"an offset listed twice stays twice",
			"Twice 1 2 3\nma 1 0\nma 1 0\na 1 0\n",
			"Twice", 1, 2, 3, {}, {{1, 0}}, {{1, 0}, {1, 0}}, 3},
		{"a dx that is a word ends the offsets",
			"Cut 1 2 3\nm 1 1\na x 2\nma 3 3\n",
			"Cut", 1, 2, 3, {{1, 1}}, {}, {}, 1},
		{"a dx with letters after its digits is no number",
			"Cut 1 2 3\nm 1 1\na 12abc 2\nma 3 3\n",
			"Cut", 1, 2, 3, {{1, 1}}, {}, {}, 1},
		{"a dy with a fraction is no number",
			"Cut 1 2 3\nm 1 1\na 1 1.5\nma 3 3\n",
			"Cut", 1, 2, 3, {{1, 1}}, {}, {}, 1},
		{"a dy beyond 32 bits is no number",
			"Cut 1 2 3\nm 1 1\na 1 2147483648\nma 3 3\n",
			"Cut", 1, 2, 3, {{1, 1}}, {}, {}, 1},
		{"an entry cut short by the end of the file is dropped",
			"Cut 1 2 3\nm 1 1\na 2",
			"Cut", 1, 2, 3, {{1, 1}}, {}, {}, 1},
		{"a tag alone at the end is dropped",
			"Cut 1 2 3\nm 1 1\nma\n",
			"Cut", 1, 2, 3, {{1, 1}}, {}, {}, 1},
		{"a file without entries",
			"Bare 7 8 9\n",
			"Bare", 7, 8, 9, {}, {}, {}, 0},
		{"a name only leaves every number at 0",
			"Lonely\n",
			"Lonely", 0, 0, 0, {}, {}, {}, 0},
		{"an empty file",
			"",
			"", 0, 0, 0, {}, {}, {}, 0},
		{"an energy that is no number stops the file there",
			"Slow fast 2 3\nm 1 1\n",
			"Slow", 0, 0, 0, {}, {}, {}, 0},
		{"a material value that is no number stops the file there",
			"Mid 5 +x 3\nm 1 1\n",
			"Mid", 5, 0, 0, {}, {}, {}, 0},
		{"a sprite position below 32 bits stops the file there",
			"Mid 5 6 -2147483649\nm 1 1\n",
			"Mid", 5, 6, 0, {}, {}, {}, 0},
		{"negative numbers everywhere, signs and the 32-bit extremes",
			"Neg -5 -7 -1\nm -1 -2\na -3 -4\nma -2147483648 2147483647\nma +2 -0\n",
			"Neg", -5, -7, -1, {{-1, -2}}, {{-3, -4}}, {{lowest, highest}, {2, 0}}, 4},
	};

	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		write("Resources/Pieces/p", c.text);
		// A new capture for each case, begun just before the read, so that the comparison below
		// sees the entries of this file alone.
		test::LogCapture log;
		// The result is dereferenced without a null check: the reader has to return an object even
		// for an empty file, with an empty name and zeros.
		std::unique_ptr<PieceType> type = readPieceType("p");

		EXPECT_EQ(type->name, c.name);
		EXPECT_EQ(type->energyPerTurn, c.energy);
		EXPECT_EQ(type->materialValue, c.value);
		EXPECT_EQ(type->spritePosition, c.sprite);
		EXPECT_EQ(cells(type->moveOffsets), c.move);
		EXPECT_EQ(cells(type->attackOffsets), c.attack);
		EXPECT_EQ(cells(type->moveAttackOffsets), c.moveAttack);
		// Compares the whole log, so an extra, missing or reordered entry fails as well as a wrong
		// number.
		EXPECT_EQ(log.entries(), pieceLog(c.name, c.energy, c.value, c.sprite, c.count));
		BehaviourList two = twoBehaviours();
		// The starting rate must equal the energy just read, so a file that stopped before that
		// number gives a rate of 0. The list is kept in a local because its second element is
		// compared by address.
		expectStartingSettings(type, two, c.energy, two[1].get());
	}
}

// A behaviour file is a name followed by pairs of a key and a weight. As with pieces, a weight
// that is no whole 32-bit number ends the reading and the earlier pairs remain.
TEST_F(ContentTest, BehaviourFilesAreReadUpToTheFirstPairThatCannotBeReadWhole)
{
	struct Case {
		const char *what;
		const char *text;
		const char *name;
		// In file order with repeats kept: the same key listed twice gives two factors, not one
		// with a combined or replaced weight.
		std::vector<Factor> factors;
	};
	using K = FactorKind;
	// Unknown words are treated differently here than in piece files: an unknown tag drops its
	// offset, but an unknown key keeps its weight and becomes enemy_cover. So "7 3" gives one
	// EnemyCover factor of weight 3. Keys are case-sensitive, which is why "ENEMY_VALUE 2" also
	// ends up as EnemyCover with weight 2.
	const std::vector<Case> cases = {
		{"the cautious behaviour of the example, with a final line break",
			"Cautious\nenemy_cover -4\nfriend_cover 2\nenemy_value 3\ndestination_distance -1\n",
			"Cautious", {factor(K::EnemyCover, -4), factor(K::FriendCover, 2), factor(K::EnemyValue, 3),
				factor(K::DestinationDistance, -1)}},
		{"blank lines after the last pair",
			"Solo\nown_value 4\n\n\n\n",
			"Solo", {factor(K::OwnValue, 4)}},
		{"tabs, Windows line ends and no final line break",
			"\r\nSolo\town_value\t4\r\n\r\nenemy_value 1",
			"Solo", {factor(K::OwnValue, 4), factor(K::EnemyValue, 1)}},
		{"every key of the five",
			"All enemy_cover 1 enemy_value 2 friend_cover 3 own_value 4 destination_distance 5",
			"All", {factor(K::EnemyCover, 1), factor(K::EnemyValue, 2), factor(K::FriendCover, 3),
				factor(K::OwnValue, 4), factor(K::DestinationDistance, 5)}},
		{"misspelt keys count as enemy_cover with their weight",
			"Typo\nEnemy_cover 5\nenemy-cover -6\nENEMY_VALUE 2\nown_value 1\n",
			"Typo", {factor(K::EnemyCover, 5), factor(K::EnemyCover, -6), factor(K::EnemyCover, 2),
				factor(K::OwnValue, 1)}},
		{"a number in the place of a key counts as enemy_cover",
			"Num\n7 3\n",
			"Num", {factor(K::EnemyCover, 3)}},
		{"a weight that is a word ends the factors",
			"Cut\nenemy_value 3\nfriend_cover x\nown_value 1\n",
			"Cut", {factor(K::EnemyValue, 3)}},
		{"a weight with a fraction is no number",
			"Cut\nenemy_value 3\nfriend_cover 1.5\nown_value 1\n",
			"Cut", {factor(K::EnemyValue, 3)}},
		{"a weight with letters after its digits is no number",
			"Cut\nenemy_value 3\nfriend_cover 12abc\nown_value 1\n",
			"Cut", {factor(K::EnemyValue, 3)}},
		{"a weight beyond 32 bits is no number",
			"Cut\nenemy_value 3\nfriend_cover 2147483648\nown_value 1\n",
			"Cut", {factor(K::EnemyValue, 3)}},
		{"a key without its weight at the end is dropped",
			"Cut\nenemy_value 3\nown_value\n",
			"Cut", {factor(K::EnemyValue, 3)}},
		{"a name only",
			"Idle\n",
			"Idle", {}},
		{"an empty file",
			"",
			"", {}},
		{"the same key twice, zero, negative and the 32-bit extremes",
			"Twice\ndestination_distance -1\ndestination_distance -2147483648\nfriend_cover 0\n"
				"friend_cover +2147483647\n",
			"Twice", {factor(K::DestinationDistance, -1), factor(K::DestinationDistance, INT32_MIN),
				factor(K::FriendCover, 0), factor(K::FriendCover, INT32_MAX)}},
	};

	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		write("Resources/AI/b", c.text);
		test::LogCapture log;
		// Takes the full path of the file, unlike readPieceType(), which is given the word from
		// the list and finds the folder itself.
		std::unique_ptr<Behaviour> behaviour = readBehaviour("Resources/AI/b");

		EXPECT_EQ(behaviour->name, c.name);
		EXPECT_EQ(factors(*behaviour), c.factors);
		// Reading a behaviour logs its name alone. Factors leave no trace in the log, so the
		// comparison above is the only check on them.
		EXPECT_EQ(log.entries(), infoEntries({std::string("Name: ") + c.name}));
	}
}

TEST_F(ContentTest, ListFilesGiveOneEntryPerWordWhateverTheLineBreaks)
{
	// Mixes blank lines, a tab, trailing spaces and a carriage return around two words. None of
	// these may become an entry or part of a file name, or the loader would look for a file that
	// is not there.
	write("Resources/AI/behaviours", "\n\nhunter\n\n\tcautious  \r\n\n\n");
	write("Resources/AI/hunter", "Hunter\nenemy_value 1\n");
	write("Resources/AI/cautious", "Cautious\n");
	write("Resources/Pieces/pieces", "\n pawn\n\n\nking\t\n\n");
	write("Resources/Pieces/pawn", "Pawn 24 1 0\nm 1 0\n");
	write("Resources/Pieces/king", "King 18 100 5\n");

	test::LogCapture log;
	// Behaviours are loaded before the chess set because the expected log below lists both loads
	// in one sequence.
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours();
	std::unique_ptr<ChessSet> chessSet = loadChessSet();

	ASSERT_EQ(behaviours->size(), 2u);
	EXPECT_EQ((*behaviours)[0]->name, "Hunter");
	EXPECT_EQ((*behaviours)[1]->name, "Cautious");
	ASSERT_EQ(chessSet->size(), 2u);
	EXPECT_EQ((*chessSet)[0]->name, "Pawn");
	EXPECT_EQ((*chessSet)[1]->name, "King");
	// Shows how the entries nest: each loader announces itself once, then for each word of its
	// list it logs the word, followed at once by what the reader of that file logs. The word is
	// the file's name, such as "hunter", while the next entry has the name inside the file,
	// "Hunter".
	EXPECT_EQ(log.entries(), infoEntries({"Loading behaviours",
		"Loading behaviour: hunter", "Name: Hunter",
		"Loading behaviour: cautious", "Name: Cautious",
		"Loading chess set",
		"Loading piece: pawn", "Piece name: Pawn", "Energy per turn: 24", "Material value: 1",
			"Sprite position: 0", "Offset count: 1",
		"Loading piece: king", "Piece name: King", "Energy per turn: 18", "Material value: 100",
			"Sprite position: 5", "Offset count: 0"}));
}

TEST_F(ContentTest, MissingOrEmptyListFilesGiveEmptyLists)
{
	// The cast gives the null entry the same type as the string literals; without it the element
	// type of the braced list could not be deduced. Null stands for no list files, and the other
	// two for files that exist but hold no words.
	for(const char *listText : {static_cast<const char *>(nullptr), "", "\n \n\t\n"})
	{
		SCOPED_TRACE(listText ? "list file \"" + std::string(listText) + "\"" : std::string("no list files"));
		// Each case gets a folder of its own inside the loop, so list files written for one case
		// cannot be found by the next.
		test::TempDir folder;
		test::InDirectory inFolder(folder.path());
		if(listText)
		{
			test::writeFile(folder / "Resources/AI/behaviours", listText);
			test::writeFile(folder / "Resources/Pieces/pieces", listText);
		}
		test::LogCapture log;
		std::unique_ptr<BehaviourList> behaviours = loadBehaviours();
		BehaviourList two = twoBehaviours();
		std::unique_ptr<ChessSet> chessSet = loadChessSet();

		// The loaders return an empty list, not a null pointer, when the list file is missing.
		// Callers can therefore dereference the result in every one of these cases.
		EXPECT_TRUE(behaviours->empty());
		EXPECT_TRUE(chessSet->empty());
		// A missing list is logged exactly like an empty one: the announcements appear and nothing
		// else. The difference shows only in a ContentReport.
		EXPECT_EQ(log.entries(), infoEntries({"Loading behaviours", "Loading chess set"}));
	}
}

TEST_F(ContentTest, AMissingEntryFileStillAppendsAnEmptyEntry)
{
	// The word "ghost" has no file behind it, while "real" does. Placing the missing one first
	// makes any shift in positions visible.
	write("Resources/AI/behaviours", "ghost real\n");
	write("Resources/AI/real", "Real\nown_value 1\n");
	write("Resources/Pieces/pieces", "phantom\n");

	test::LogCapture log;
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours();
	std::unique_ptr<ChessSet> chessSet = loadChessSet();

	ASSERT_EQ(behaviours->size(), 2u);
	// The empty entry holds its place, so the behaviours after it keep the position their word has
	// in the list.
	EXPECT_EQ((*behaviours)[0]->name, "");
	EXPECT_TRUE((*behaviours)[0]->factors.empty());
	EXPECT_EQ((*behaviours)[1]->name, "Real");

	ASSERT_EQ(chessSet->size(), 1u);
	const PieceType &type = *(*chessSet)[0];
	EXPECT_EQ(type.name, "");
	EXPECT_EQ(type.energyPerTurn, 0);
	EXPECT_EQ(type.materialValue, 0);
	EXPECT_EQ(type.spritePosition, 0);
	EXPECT_TRUE(type.moveOffsets.empty());
	EXPECT_TRUE(type.attackOffsets.empty());
	EXPECT_TRUE(type.moveAttackOffsets.empty());
	const SideSettings settings(*chessSet, *behaviours);
	for(Side side : {Side::White, Side::Black})
	{
		EXPECT_EQ(settings.of(side, type).energyRate, 0);
		// Follows from the kept place: "Real" is at position 1 and is therefore the default. Were
		// the empty entry left out, the list would have a single behaviour and the default would
		// be null.
		EXPECT_EQ(settings.of(side, type).behaviour, (*behaviours)[1].get());
		EXPECT_EQ(settings.of(side, type).blockChance, 0);
	}

	// Missing files are logged as if they had been empty, with an empty name and zeros, after the
	// entry for the word from the list.
	EXPECT_EQ(log.entries(), infoEntries({"Loading behaviours",
		"Loading behaviour: ghost", "Name: ",
		"Loading behaviour: real", "Name: Real",
		"Loading chess set",
		"Loading piece: phantom", "Piece name: ", "Energy per turn: 0", "Material value: 0",
			"Sprite position: 0", "Offset count: 0"}));
}

TEST_F(ContentTest, AFileListedTwiceGivesTwoSeparateEqualEntries)
{
	// The repeated word stands first and last with another between, so the copies are at positions
	// 0 and 2 and cannot pass as neighbours merged into one.
	write("Resources/AI/behaviours", "twin first twin\n");
	write("Resources/AI/first", "First\n");
	write("Resources/AI/twin", "Twin\nenemy_cover -2\nown_value 5\n");
	write("Resources/Pieces/pieces", "rook rook\n");
	write("Resources/Pieces/rook", "Rook 26 5 3\nma 1 0\na 0 1\nm 2 2\n");

	std::unique_ptr<BehaviourList> behaviours = loadBehaviours();
	std::unique_ptr<ChessSet> chessSet = loadChessSet();

	ASSERT_EQ(behaviours->size(), 3u);
	const Behaviour &a = *(*behaviours)[0];
	const Behaviour &b = *(*behaviours)[2];
	// Different addresses show that the file was turned into two objects. The checks after it show
	// that their contents are equal.
	EXPECT_NE(&a, &b);
	EXPECT_EQ(a.name, "Twin");
	EXPECT_EQ(b.name, a.name);
	EXPECT_EQ(factors(b), factors(a));
	// Guards the equality above: two empty factor lists would also be equal, so this makes sure
	// the file's two factors were really read.
	EXPECT_EQ(factors(a).size(), 2u);

	ASSERT_EQ(chessSet->size(), 2u);
	EXPECT_NE((*chessSet)[0].get(), (*chessSet)[1].get());
	EXPECT_EQ((*chessSet)[0]->name, "Rook");
	expectSameType(*(*chessSet)[0], *(*chessSet)[1]);
	// Each keeps its own place, so a side's settings for one leave its twin's
	// alone.
	EXPECT_EQ((*chessSet)[0]->index, 0);
	EXPECT_EQ((*chessSet)[1]->index, 1);
	// Not const, unlike the settings in the other tests, because of() has to give a reference that
	// can be written through in the next step.
	SideSettings settings(*chessSet, *behaviours);
	settings.of(Side::White, *(*chessSet)[0]).energyRate = 99;
	// 26 is the rate from the rook's file. After 99 was stored for the first rook, it would show
	// up here too if the two shared one setting.
	EXPECT_EQ(settings.of(Side::White, *(*chessSet)[1]).energyRate, 26);
}

TEST_F(ContentTest, EveryTypeDefaultsToTheSecondBehaviourOfTheList)
{
	write("Resources/Pieces/pieces", "pawn king\n");
	write("Resources/Pieces/pawn", "Pawn 24 1 0\n");
	write("Resources/Pieces/king", "King 18 100 5\n");

	// With fewer than two behaviours there is no default to give.
	for(size_t count : {0u, 1u, 2u, 3u})
	{
		SCOPED_TRACE(std::to_string(count) + " behaviours");
		BehaviourList behaviours;
		for(size_t i = 0; i < count; ++i)
			behaviours.emplace_back(new Behaviour{"B" + std::to_string(i), {}});
		std::unique_ptr<ChessSet> chessSet = loadChessSet();
		const SideSettings settings(*chessSet, behaviours);

		// The default is fixed at position 1 and is not the last behaviour: with three behaviours
		// named B0, B1 and B2 it is B1. With none or one the settings hold a null pointer, so code
		// that uses a side's behaviour has to allow for null.
		const Behaviour *expected = count >= 2 ? behaviours[1].get() : nullptr;
		ASSERT_EQ(chessSet->size(), 2u);
		for(const std::unique_ptr<PieceType> &type : *chessSet)
		{
			EXPECT_EQ(settings.of(Side::Black, *type).behaviour, expected);
			EXPECT_EQ(settings.of(Side::White, *type).behaviour, expected);
		}
	}
}

TEST_F(ContentTest, TheKnightOfTheExampleLoadsWithItsLogEntries)
{
	write("Resources/AI/behaviours", "hunter cautious homing\n");
	write("Resources/AI/hunter", "Hunter\n");
	write("Resources/AI/cautious", "Cautious\nenemy_cover -4\nfriend_cover 2\nenemy_value 3\ndestination_distance -1\n");
	write("Resources/AI/homing", "Homing\ndestination_distance -9\n");
	// The six words stand on two lines, yet form one list. The knight is second, at index 1, which
	// the lookups below depend on.
	write("Resources/Pieces/pieces", "pawn knight bishop\nrook queen king\n");
	write("Resources/Pieces/knight", "Knight\n25\n3\n1\nma 1 2\nma 2 1\nma -1 -2\nm 0 1\na 1 1\nx 5 5\n");
	// Each pair is a file name and the name written inside it. These five types get the same
	// numbers and no offsets, since only the knight is checked in detail; their energy of 20 and
	// value of 1 come back in the king's log entries below.
	const char *others[][2] = {{"pawn", "Pawn"}, {"bishop", "Bishop"}, {"rook", "Rook"}, {"queen", "Queen"},
		{"king", "King"}};
	for(const auto &other : others)
		write(std::string("Resources/Pieces/") + other[0], std::string(other[1]) + " 20 1 0\n");

	test::LogCapture log;
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours();
	std::unique_ptr<ChessSet> chessSet = loadChessSet();

	ASSERT_EQ(behaviours->size(), 3u);
	const Behaviour &cautious = *(*behaviours)[1];
	EXPECT_EQ(cautious.name, "Cautious");
	EXPECT_EQ(factors(cautious), (std::vector<Factor>{factor(FactorKind::EnemyCover, -4),
		factor(FactorKind::FriendCover, 2), factor(FactorKind::EnemyValue, 3),
		factor(FactorKind::DestinationDistance, -1)}));

	ASSERT_EQ(chessSet->size(), 6u);
	const SideSettings starting(*chessSet, *behaviours);
	const char *names[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
	for(size_t i = 0; i < 6; ++i)
	{
		EXPECT_EQ((*chessSet)[i]->name, names[i]);
		EXPECT_EQ(starting.of(Side::Black, *(*chessSet)[i]).behaviour, &cautious);
		EXPECT_EQ(starting.of(Side::White, *(*chessSet)[i]).behaviour, &cautious);
	}
	const PieceType &knight = *(*chessSet)[1];
	EXPECT_EQ(knight.energyPerTurn, 25);
	EXPECT_EQ(starting.of(Side::White, knight).energyRate, 25);
	EXPECT_EQ(starting.of(Side::Black, knight).energyRate, 25);
	EXPECT_EQ(knight.materialValue, 3);
	EXPECT_EQ(knight.spritePosition, 1);
	EXPECT_EQ(cells(knight.moveAttackOffsets), (std::vector<Cell>{{1, 2}, {2, 1}, {-1, -2}}));
	EXPECT_EQ(cells(knight.moveOffsets), (std::vector<Cell>{{0, 1}}));
	EXPECT_EQ(cells(knight.attackOffsets), (std::vector<Cell>{{1, 1}}));

	const std::string entries = log.entries();
	// Searches for an unbroken run of entries that ends with the start of the next load. That
	// proves nothing else is logged between them, without spelling out the whole log; the stream
	// after it prints the log if the search fails.
	EXPECT_NE(entries.find(infoEntries({"Loading behaviour: cautious", "Name: Cautious",
		"Loading behaviour: homing"})), std::string::npos) << entries;
	EXPECT_NE(entries.find(infoEntries({"Loading piece: knight", "Piece name: Knight", "Energy per turn: 25",
		"Material value: 3", "Sprite position: 1", "Offset count: 6", "Loading piece: bishop"})),
		std::string::npos) << entries;
	// The king is the last piece read, so its entries end the log.
	const std::string king = infoEntries({"Loading piece: king", "Piece name: King", "Energy per turn: 20",
		"Material value: 1", "Sprite position: 0", "Offset count: 0"});
	// The next line subtracts these sizes. They are unsigned, so a log shorter than the expected
	// ending would wrap to a huge start position and substr() would throw; this check ends the
	// test first.
	ASSERT_GE(entries.size(), king.size());
	EXPECT_EQ(entries.substr(entries.size() - king.size()), king);
}

TEST_F(ContentTest, AnotherResourcesFolderIsReadByTheSameNames)
{
	// The folder can be given with or without a slash at its end, and both forms must reach the
	// same files.
	for(const char *folder : {"elsewhere", "elsewhere/"})
	{
		SCOPED_TRACE(folder);
		write("elsewhere/AI/behaviours", "a b\n");
		write("elsewhere/AI/a", "Alpha\nown_value 1\n");
		write("elsewhere/AI/b", "Beta\nenemy_value 2\n");
		write("elsewhere/Pieces/pieces", "king\n");
		write("elsewhere/Pieces/king", "King 18 100 5\nma 1 0\n");

		ContentReport report;
		// Both arguments are optional: the other tests leave out the folder and get Resources, and
		// many leave out the report too. The two loaders can share one report.
		std::unique_ptr<BehaviourList> behaviours = loadBehaviours(&report, folder);
		std::unique_ptr<ChessSet> chessSet = loadChessSet(&report, folder);

		ASSERT_EQ(behaviours->size(), 2u);
		EXPECT_EQ((*behaviours)[1]->name, "Beta");
		ASSERT_EQ(chessSet->size(), 1u);
		EXPECT_EQ((*chessSet)[0]->name, "King");
		EXPECT_EQ(cells((*chessSet)[0]->moveAttackOffsets), (std::vector<Cell>{{1, 0}}));
		// Reading from another folder must add no notes, which also shows that neither loader went
		// looking for a list in the usual place.
		EXPECT_TRUE(report.empty());
	}
}

// The data checker points at a type's fields by the lines the reader kept: a
// field the reader did not read has none, so no check looks at it.
TEST_F(ContentTest, ATypeKeepsTheLinesItsFieldsWereReadFrom)
{
	struct Case {
		const char *what;
		// Null: there is no file.
		const char *text;
		// Expected line numbers counted from 1, with 0 for a field that was not read. A field can
		// therefore hold the value 0 and still have a line, if the file says 0.
		int name, energy, value, sprite;
	};
	const Case cases[] = {
		{"one field a line", "Knight\n25\n3\n1\nma 1 2\n", 1, 2, 3, 4},
		{"blank lines and two fields a line", "\n\nKnight 25\n\n\t3 1\nma 1 2\n", 3, 3, 5, 5},
		{"an energy that is no number", "P\nfast\n2\n3\n", 1, 0, 0, 0},
		{"a material value that is no number", "P\n1\nx\n3\n", 1, 2, 0, 0},
		{"a file that ends before its sprite position", "P 1\n2\n", 1, 1, 2, 0},
		{"a name only", "P\n", 1, 0, 0, 0},
		{"an empty file", "", 0, 0, 0, 0},
		{"no file", nullptr, 0, 0, 0, 0},
	};
	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// A new folder for each case is what makes the last row work: a file left by an earlier
		// row would be read in place of the missing one.
		test::TempDir folder;
		test::InDirectory inFolder(folder.path());
		if(c.text)
			test::writeFile(folder / "Resources/Pieces/p", c.text);

		std::unique_ptr<PieceType> type = readPieceType("p");
		const PieceSource &source = type->source;
		EXPECT_EQ(source.listWord, "p");
		// The word and the path are recorded even if the file does not exist, so a problem can
		// still be tied to the list entry that asked for it.
		EXPECT_EQ(source.path, "Resources/Pieces/p");
		EXPECT_EQ(source.nameLine, c.name);
		EXPECT_EQ(source.energyLine, c.energy);
		EXPECT_EQ(source.valueLine, c.value);
		EXPECT_EQ(source.spriteLine, c.sprite);
	}

	// The list's line of each type's word, a file listed twice on both.
	write("Resources/Pieces/pieces", "\n pawn\n\nking\tpawn\n");
	write("Resources/Pieces/pawn", "Pawn 24 1 0\n");
	write("Resources/Pieces/king", "King 18 100 5\n");
	BehaviourList behaviours = twoBehaviours();
	std::unique_ptr<ChessSet> chessSet = loadChessSet();
	ASSERT_EQ(chessSet->size(), 3u);
	const std::pair<std::string, int> listed[] = {{"pawn", 2}, {"king", 4}, {"pawn", 4}};
	for(size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ((*chessSet)[i]->source.listWord, listed[i].first);
		EXPECT_EQ((*chessSet)[i]->source.listLine, listed[i].second);
		EXPECT_EQ((*chessSet)[i]->source.path, "Resources/Pieces/" + listed[i].first);
	}
}

// Each thing a reader drops, cuts short or reads otherwise than written is
// noted once, at the line of the word it concerns (0: the whole file), with
// what the game does about it. velmor-check prints these notes as they are.
TEST_F(ContentTest, TheReportNotesWhatTheGameSilentlyTolerates)
{
	// Selects which reader a case runs. Running one alone keeps out notes about lists that belong
	// to the others and that the case does not write.
	enum class Reader { Behaviours, ChessSet, Buttons };
	using Severity = ContentIssue::Severity;
	const Severity error = Severity::Error, warning = Severity::Warning;
	struct Note {
		std::string file;
		int line;
		Severity severity;
		std::string message;
	};
	struct Case {
		const char *what;
		Reader reader;
		// Pairs of path and text. A case without files tests the missing list itself; a list
		// naming a file that is not given here tests a missing entry file.
		std::vector<std::pair<std::string, std::string>> files;
		// Compared by position, so notes must be listed in the order the reader adds them. An
		// empty list means the reader must note nothing.
		std::vector<Note> notes;
	};
	const std::string list = "Resources/AI/behaviours";
	const std::string b = "Resources/AI/b";
	const std::string pieces = "Resources/Pieces/pieces";
	const std::string p = "Resources/Pieces/p";
	const std::string buttons = "Resources/buttons";
	// These fragments start with the quote that closes the offending word, and each row supplies
	// the opening one. So "weight \"1.5" joined with dropsFactor reads: weight "1.5" is not a
	// whole number; the game drops this factor and every line after it.
	const std::string notNumber = "\" is not a whole number; ";
	const std::string dropsFactor = notNumber + "the game drops this factor and every line after it";
	const std::string dropsOffset = notNumber + "the game drops this offset entry and every line after it";
	const std::string dropsButton = notNumber + "the game drops this Button and every line after it";
	const std::string stopsFile = notNumber + "the game reads nothing more of this file";
	// Used for a word that is a whole number but does not fit, such as -2147483649. Form is judged
	// before size: 99999999999999999999x is far beyond the range, but its last letter makes it no
	// number, so its row expects the other message.
	const std::string beyondRange = "\" is outside the 32-bit range -2147483648 to 2147483647; ";
	const std::string unknownTag = "\" (the tags are m, a and ma); the game drops this entry";
	const std::vector<Case> cases = {
		{"a clean behaviour", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nenemy_cover -4\nown_value 2\n"}}, {}},
		{"no behaviour list", Reader::Behaviours,
			{}, {{list, 0, error, "cannot open the behaviour list; the game loads no behaviours"}}},
		{"a missing behaviour file", Reader::Behaviours,
			{{list, "ghost\n"}}, {{"Resources/AI/ghost", 0, error,
				"cannot open this behaviour file; the game uses an empty behaviour without a name"}}},
		{"an empty behaviour file", Reader::Behaviours,
			{{list, "b\n"}, {b, "\n\n"}}, {{b, 0, error, "the file is empty: the behaviour has no name and no factors"}}},
		{"a misspelt key", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nown_value 1\nEnemy_cover 2\n"}},
			{{b, 3, warning, "unknown key \"Enemy_cover\"; the game counts it as enemy_cover"}}},
		{"misspelt keys after blank lines, and a number for a key", Reader::Behaviours,
			{{list, "b\n"}, {b, "\n\nB\n\nenemy_cuver 1 own_value 2\n7 3\n"}},
			{{b, 5, warning, "unknown key \"enemy_cuver\"; the game counts it as enemy_cover"},
				{b, 6, warning, "unknown key \"7\"; the game counts it as enemy_cover"}}},
		{"a weight that is no number, on a line of its own", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nown_value 1\n\nfriend_cover\n 1.5\nown_value 2\n"}},
			{{b, 5, error, "weight \"1.5" + dropsFactor}}},
		{"a weight above 32 bits", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nown_value 2147483648\n"}},
			{{b, 2, error, "weight \"2147483648" + beyondRange + "the game drops this factor and every line after it"}}},
		{"the 32-bit extremes are weights", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nown_value 2147483647\nown_value -2147483648\n"}}, {}},
		{"a misspelt key before a weight that is no number", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nEnemy_cover x\nown_value 2\n"}}, {{b, 2, error, "weight \"x" + dropsFactor}}},
		{"a key without its weight", Reader::Behaviours,
			{{list, "b\n"}, {b, "B\nown_value 1\nfriend_cover\n\n"}},
			{{b, 3, error, "key \"friend_cover\" has no weight; the game drops it"}}},
		{"a clean piece", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nm 1 1\na 2 2\nma 3 3\n"}}, {}},
		{"no chess set list", Reader::ChessSet,
			{}, {{pieces, 0, error, "cannot open the chess set list; the game loads no piece types"}}},
		{"a missing piece file", Reader::ChessSet,
			{{pieces, "ghost\n"}}, {{"Resources/Pieces/ghost", 0, error,
				"cannot open this piece file; the game uses an empty type without a name"}}},
		{"an empty piece file", Reader::ChessSet,
			{{pieces, "p\n"}, {p, ""}}, {{p, 0, error, "the file is empty: the type has no name, rate, value or offsets"}}},
		{"a piece file with a name only", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P"}}, {{p, 1, error, "the file ends before its energy per turn; the game reads it as 0"}}},
		{"an energy that is no number", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P\nfast\n2 3\n"}}, {{p, 2, error, "energy per turn \"fast" + stopsFile}}},
		{"a material value that is no number", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1\n\n+x 3\nm 1 1\n"}}, {{p, 3, error, "material value \"+x" + stopsFile}}},
		{"a sprite position below 32 bits", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2\n-2147483649\n"}},
			{{p, 2, error, "sprite position \"-2147483649" + beyondRange + "the game reads nothing more of this file"}}},
		{"a sprite position with digits past 32 bits and then a letter", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2\n99999999999999999999x\n"}},
			{{p, 2, error, "sprite position \"99999999999999999999x" + stopsFile}}},
		{"a piece file that ends before its sprite position", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2"}}, {{p, 1, error, "the file ends before its sprite position; the game reads it as 0"}}},
		// The note points at the last word, not at the blank lines after it.
		{"a piece file with a name only and blank lines", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "\nP\n\n\n"}},
			{{p, 2, error, "the file ends before its energy per turn; the game reads it as 0"}}},
		{"a piece file that ends before its material value", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P\n1\n"}}, {{p, 2, error, "the file ends before its material value; the game reads it as 0"}}},
		{"a piece file that ends before its sprite position, on a line of its own", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1\n2\n\n"}},
			{{p, 2, error, "the file ends before its sprite position; the game reads it as 0"}}},
		{"misspelt tags and then a dx that is no number", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nM 1 1\nam 2 2\nma x 0\nm 1 1\n"}},
			{{p, 2, warning, "unknown offset tag \"M" + unknownTag}, {p, 3, warning, "unknown offset tag \"am" + unknownTag},
				{p, 4, error, "\"x" + dropsOffset}}},
		{"a dy that is no number, on the next line", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nm 1 1\na 2\n1.5\nm 1 1\n"}}, {{p, 4, error, "\"1.5" + dropsOffset}}},
		{"a dx beyond 32 bits", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nm -9999999999 1\n"}},
			{{p, 2, error, "\"-9999999999" + beyondRange + "the game drops this offset entry and every line after it"}}},
		{"an offset entry cut short by the end of the file", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nm 1 1\na 2\n"}},
			{{p, 3, error, "the offset entry \"a\" is cut short; the game drops it"}}},
		{"an offset entry over two lines, cut short", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nma\n2\n\n"}},
			{{p, 2, error, "the offset entry \"ma\" is cut short; the game drops it"}}},
		{"a misspelt tag cut short", Reader::ChessSet,
			{{pieces, "p\n"}, {p, "P 1 2 3\nam 2\n"}},
			{{p, 2, error, "the offset entry \"am\" is cut short; the game drops it"}}},
		{"clean Buttons", Reader::Buttons,
			{{buttons, "0 0 10 10 help\n\n20 0\n10 10 fly_away\n"}}, {}},
		{"no Button list", Reader::Buttons,
			{}, {{buttons, 0, error, "cannot open the Button list; the panel has no Buttons"}}},
		{"a Button cut short, over two lines", Reader::Buttons,
			{{buttons, "0 0 10 10 help\n\n20 0\n10 10\n"}},
			{{buttons, 3, error, "this Button record is cut short; the game drops it"}}},
		{"a Button with a word for its height", Reader::Buttons,
			{{buttons, "0 0 10 10 help\n20 0\n10 ten help\n0 40 10 10 help\n"}}, {{buttons, 3, error, "\"ten" + dropsButton}}},
		{"a Button width beyond 32 bits", Reader::Buttons,
			{{buttons, "0 0 4294967296 10 help\n"}},
			{{buttons, 1, error, "\"4294967296" + beyondRange + "the game drops this Button and every line after it"}}},
		{"a name where a Button's left belongs", Reader::Buttons,
			{{buttons, "0 0 10 10 help\nhelp 0 40 10 10\n"}}, {{buttons, 2, error, "\"help" + dropsButton}}},
	};

	for(const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		test::TempDir folder;
		test::InDirectory inFolder(folder.path());
		for(const auto &file : c.files)
			test::writeFile(folder / file.first, file.second);

		ContentReport report;
		BehaviourList behaviours = twoBehaviours();
		// The loaded objects are discarded, since only the notes matter here. The Button reader
		// takes the path of its file, while the other two build theirs from the default folder.
		if(c.reader == Reader::Behaviours)
			loadBehaviours(&report);
		else if(c.reader == Reader::ChessSet)
			loadChessSet(&report);
		else
			readButtonList(buttons, &report);

		// Has to stop the test on a mismatch: the loop below uses the report's size to index the
		// expected notes, and a longer report would run past their end.
		ASSERT_EQ(report.size(), c.notes.size());
		for(size_t i = 0; i < report.size(); ++i)
		{
			SCOPED_TRACE(report[i].message);
			EXPECT_EQ(report[i].file, c.notes[i].file);
			EXPECT_EQ(report[i].line, c.notes[i].line);
			EXPECT_EQ(report[i].severity, c.notes[i].severity);
			EXPECT_EQ(report[i].message, c.notes[i].message);
		}
	}
}

TEST_F(ContentTest, TheShippedDataSetLoadsCleanly)
{
	// Replaces the made-up files of the other tests with the real resources, copied into the
	// working directory so that the loaders find them with their default folder.
	test::copyShippedResources(dir.path());

	ContentReport report;
	std::unique_ptr<BehaviourList> behaviours = loadBehaviours(&report);
	std::unique_ptr<ChessSet> chessSet = loadChessSet(&report);

	// Fails once for every note, warnings included, and gives file, line and message, so one run
	// shows all problems in the data.
	for(const ContentIssue &issue : report)
		ADD_FAILURE() << issue.file << ":" << issue.line << ": " << issue.message;

	// The panel shows behaviour names in a narrow label.
	ASSERT_GE(behaviours->size(), 2u);
	for(const std::unique_ptr<Behaviour> &behaviour : *behaviours)
	{
		EXPECT_FALSE(behaviour->name.empty());
		// The size is counted in bytes, so a letter outside ASCII uses up more than one of the
		// eight if the file is in UTF-8.
		EXPECT_LE(behaviour->name.size(), 8u) << behaviour->name;
	}

	// The spawn picks among the first five; the kings are the sixth.
	const char *names[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
	// An exact count, not a minimum: the loop indexes six entries, and both the number and the
	// order of types are fixed by the names above. Adding or moving a type in the data means
	// changing this test as well.
	ASSERT_EQ(chessSet->size(), 6u);
	const SideSettings starting(*chessSet, *behaviours);
	for(size_t i = 0; i < 6; ++i)
	{
		const PieceType &type = *(*chessSet)[i];
		EXPECT_EQ(type.name, names[i]);
		EXPECT_LE(type.name.size(), 8u);
		EXPECT_EQ(starting.of(Side::Black, type).behaviour, (*behaviours)[1].get());
		EXPECT_EQ(starting.of(Side::White, type).behaviour, (*behaviours)[1].get());
	}
}
