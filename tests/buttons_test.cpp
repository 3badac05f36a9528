// The Button list: how the file is read, which type a command names, how the
// Buttons are laid over the panel, which of them the mouse hovers and what a
// click on them runs.

#include "PanelGame.h"

#include "match/MatchSetup.h"
#include "screen/panel/ButtonList.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace paneltest;

namespace {
	// Plain numbers and a literal, so that the table below can be written in braces; the reader
	// test builds the sf::IntRect from them in the order left, top, width, height.
	struct ExpectedButton {
		int left, top, width, height;
		const char *name;
	};

	// Even where reported is true, buttons lists the records that stood before the break, because
	// a broken list keeps what was already read.
	struct ReaderCase {
		const char *label;
		// Null: the file does not exist.
		const char *text;
		std::vector<ExpectedButton> buttons;
		// Says whether anything at all must be reported, not how many issues or where; the line
		// and severity have a test of their own below.
		bool reported;
	};

	// Reading must not pick up again after a bad record: in the case with "six", the third line is
	// whole and still gives no Button. Line ends count as plain white space, so a record may span
	// lines. 4294967296 is 2 to the power of 32 and must be refused, not wrapped to 0.
	const ReaderCase readerCases[] = {
		{"one record a line", "100 200 60 20 help\n5 6 7 8 select_all\n",
			{{100, 200, 60, 20, "help"}, {5, 6, 7, 8, "select_all"}}, false},
		{"blank lines and tabs", "\n\n100 200 60 20 help\n\n\t \n  5\t6 7 8 select_all  \n\n\n",
			{{100, 200, 60, 20, "help"}, {5, 6, 7, 8, "select_all"}}, false},
		{"records across lines", "100 200\n60 20 help 5 6\n7 8\nselect_all",
			{{100, 200, 60, 20, "help"}, {5, 6, 7, 8, "select_all"}}, false},
		{"signs", "+1 -2 3 4 help\n", {{1, -2, 3, 4, "help"}}, false},
		{"unknown command names still make Buttons", "1 2 3 4 fly_away\n", {{1, 2, 3, 4, "fly_away"}}, false},
		{"duplicate names give two Buttons", "0 0 10 10 help\n20 0 10 10 help\n",
			{{0, 0, 10, 10, "help"}, {20, 0, 10, 10, "help"}}, false},
		{"negative and zero sizes are kept", "5 6 -10 -20 help\n-5 -6 0 0 select_all\n",
			{{5, 6, -10, -20, "help"}, {-5, -6, 0, 0, "select_all"}}, false},
		{"empty file", "", {}, false},
		{"only blank lines", "\n \n\t\n", {}, false},
		{"cut short after three numbers", "100 200 60 20 help\n5 6 7\n", {{100, 200, 60, 20, "help"}}, true},
		{"cut short before the name", "100 200 60 20 help\n5 6 7 8", {{100, 200, 60, 20, "help"}}, true},
		{"a word where a number belongs stops the list",
			"100 200 60 20 help\n5 six 7 8 select_all\n9 10 11 12 help\n", {{100, 200, 60, 20, "help"}}, true},
		{"a name where the left belongs", "help 1 2 3 4\n5 6 7 8 help\n", {}, true},
		{"a number beyond 32 bits", "100 200 60 20 help\n1 2 3 4294967296 help\n",
			{{100, 200, 60, 20, "help"}}, true},
		{"a fraction is not a number", "1.5 2 3 4 help\n", {}, true},
		{"missing file", nullptr, {}, true},
	};
}

TEST(ButtonListReader, ReadsWholeRecordsUntilOneCannotBeRead)
{
	for(const ReaderCase &c : readerCases)
	{
		SCOPED_TRACE(c.label);
		// A new folder for each case, so that the missing file case cannot find the list an
		// earlier case wrote.
		test::TempDir dir;
		std::string path = dir / "buttons";
		if(c.text)
			test::writeFile(path, c.text);

		ContentReport report;
		std::vector<ButtonRecord> buttons = readButtonList(path, &report);

		// Must stop here on a mismatch: the loop below runs to the size of what was read and would
		// index past the end of c.buttons.
		ASSERT_EQ(buttons.size(), c.buttons.size());
		for(size_t i = 0; i < buttons.size(); ++i)
		{
			const ExpectedButton &expected = c.buttons[i];
			EXPECT_EQ(buttons[i].rect, sf::IntRect(expected.left, expected.top, expected.width, expected.height));
			EXPECT_EQ(buttons[i].name, expected.name);
		}
		EXPECT_EQ(!report.empty(), c.reported);
		// The game itself reads without a report and gets the same Buttons.
		EXPECT_EQ(readButtonList(path).size(), c.buttons.size());
	}
}

TEST(ButtonListReader, ReportsWhereTheListBreaks)
{
	test::TempDir dir;
	test::writeFile(dir / "buttons", "100 200 60 20 help\n\n5 six 7 8 select_all\n");
	ContentReport report;
	readButtonList(dir / "buttons", &report);
	// Exactly one issue, since reading ends at the bad word and the rest of that line brings no
	// further complaint. It also guards the report[0] accesses below.
	ASSERT_EQ(report.size(), 1u);
	EXPECT_EQ(report[0].line, 3);
	EXPECT_EQ(report[0].severity, ContentIssue::Severity::Error);
	EXPECT_NE(report[0].message.find("six"), std::string::npos);
}

namespace {
	// An empty type means that the command names no type under that verb.
	struct CommandTypeCase {
		const char *command;
		const char *verb;
		const char *type;
	};

	// The verb includes its underscore and must stand at the very start, which rules out "speed"
	// and "xspeed_queen". What follows must be a whole type in lower case, so "queens" and "Queen"
	// fail, while the answer comes back capitalised: "speed_queen" gives "Queen".
	const CommandTypeCase commandTypeCases[] = {
		{"speed_queen", "speed_", "Queen"},
		{"select_pawn", "select_", "Pawn"},
		{"ai_king", "ai_", "King"},
		{"block_bishop", "block_", "Bishop"},
		{"block_knight", "block_", "Knight"},
		{"ai_rook", "ai_", "Rook"},
		{"speed_queen", "block_", ""},
		{"speed_queen", "speed", ""},
		{"speed_", "speed_", ""},
		{"speed_queens", "speed_", ""},
		{"speed_Queen", "speed_", ""},
		{"speed_empress", "speed_", ""},
		{"xspeed_queen", "speed_", ""},
		{"select_all", "select_", ""},
		{"", "speed_", ""},
	};
}

TEST(CommandNames, ACommandNamesItsTypeAfterItsVerb)
{
	for(const CommandTypeCase &c : commandTypeCases)
	{
		SCOPED_TRACE(std::string(c.command) + " with " + c.verb);
		EXPECT_EQ(typeOfCommand(c.command, c.verb), c.type);
	}
}

// The count follows from the parts: 6 types times 4 verbs is 24, and the 3 commands without a type
// make 27. A new type or verb changes these numbers together.
TEST(CommandNames, EveryTypeHasItsFourCommandsAndThreeMoreAreNoTypes)
{
	const std::vector<std::string> &types = typeCommandNames();
	ASSERT_EQ(types.size(), 6u);
	std::map<std::string, std::vector<std::string>> verbsOfType;
	std::vector<std::string> others;
	for(const std::string &command : commandNames())
	{
		EXPECT_TRUE(isCommandName(command)) << command;
		std::vector<std::string> verbs;
		for(const char *verb : {"select_", "ai_", "speed_", "block_"})
			if(!typeOfCommand(command, verb).empty())
			{
				verbs.push_back(verb);
				verbsOfType[typeOfCommand(command, verb)].push_back(verb);
			}
		// No command may fit two verbs, or it would be counted under a type twice.
		EXPECT_LE(verbs.size(), 1u) << command;
		if(verbs.empty())
			others.push_back(command);
	}
	EXPECT_EQ(commandNames().size(), 27u);
	// A vector comparison, so the order of these three within commandNames() is fixed as well.
	EXPECT_EQ(others, (std::vector<std::string>{"select_all", "switch_control", "help"}));
	// Equal sizes together with the lookups below prove that both sets of types are the same. A
	// type without commands would get an empty list from operator[] and fail there.
	ASSERT_EQ(verbsOfType.size(), types.size());
	// The verbs were gathered while walking commandNames(), so this also demands that each type's
	// commands are listed in the order select, ai, speed, block.
	for(const std::string &type : types)
		EXPECT_EQ(verbsOfType[type], (std::vector<std::string>{"select_", "ai_", "speed_", "block_"})) << type;
	EXPECT_FALSE(isCommandName("speed_empress"));
	EXPECT_FALSE(isCommandName("speed_Queen"));
}

using ButtonPanel = PanelGame;

// The second record has a negative position, a negative width and no height, to show that the
// panel passes such numbers on to the area and the highlight without mending them.
TEST_F(ButtonPanel, EachRecordBecomesAnAreaAHighlightAndACommand)
{
	build("100 200 60 20 help\n-5 7 -10 0 select_all\n");
	const ControlPanel &panel = screen->panel();

	ASSERT_EQ(panel.buttonRects().size(), 2u);
	ASSERT_EQ(panel.buttonShapes().size(), 2u);
	ASSERT_EQ(panel.buttonNames().size(), 2u);
	EXPECT_EQ(panel.buttonRects()[0], sf::IntRect(100, 200, 60, 20));
	EXPECT_EQ(panel.buttonRects()[1], sf::IntRect(-5, 7, -10, 0));
	EXPECT_EQ(panel.buttonNames()[0], "help");
	EXPECT_EQ(panel.buttonNames()[1], "select_all");
	EXPECT_EQ(panel.buttonShapes()[0].getPosition(), sf::Vector2f(100.f, 200.f));
	EXPECT_EQ(panel.buttonShapes()[0].getSize(), sf::Vector2f(60.f, 20.f));
	EXPECT_EQ(panel.buttonShapes()[1].getPosition(), sf::Vector2f(-5.f, 7.f));
	EXPECT_EQ(panel.buttonShapes()[1].getSize(), sf::Vector2f(-10.f, 0.f));
	// Without fill or outline a Button stays invisible until the mouse hovers it.
	for(const sf::RectangleShape &shape : panel.buttonShapes())
	{
		EXPECT_EQ(shape.getFillColor(), sf::Color::Transparent);
		EXPECT_EQ(shape.getOutlineThickness(), 0.f);
	}
}

TEST_F(ButtonPanel, AMissingListGivesNoButtonsAndAClickStartsADrag)
{
	// The list has to be gone before open(), so that the panel is built without it. The result of
	// remove is ignored, as a file that was never there serves just as well.
	std::remove((dir / ResourcePaths::buttonListFile).c_str());
	open();
	const ControlPanel &panel = screen->panel();

	EXPECT_TRUE(panel.buttonRects().empty());
	EXPECT_TRUE(panel.buttonShapes().empty());
	EXPECT_TRUE(panel.buttonNames().empty());
	send(mouseMove(10, 10));
	send(mousePress(sf::Mouse::Left, 10, 10));
	EXPECT_TRUE(screen->selecting());
}

namespace {
	// Button 0 spans x 100..159, y 200..219; Button 1 overlaps its lower
	// right part; Button 2 has no area; Button 3 a negative width.
	const char *const hoverButtons =
		"100 200 60 20 help\n"
		"140 210 40 40 help\n"
		"300 300 0 0 help\n"
		"400 300 -10 5 help\n";

	// The index into hovered is the Button's place in the list.
	struct HoverCase {
		int x, y;
		bool hovered[4];
	};

	// Played in this order, so that each move also has to clear what the
	// move before it lit.
	const HoverCase hoverCases[] = {
		{100, 200, {true, false, false, false}},
		{99, 205, {false, false, false, false}},
		{159, 219, {true, true, false, false}},
		{160, 205, {false, false, false, false}},
		{150, 215, {true, true, false, false}},
		{120, 199, {false, false, false, false}},
		{179, 249, {false, true, false, false}},
		{120, 220, {false, false, false, false}},
		{180, 230, {false, false, false, false}},
		{300, 300, {false, false, false, false}},
		{395, 302, {false, false, false, false}},
		{400, 300, {false, false, false, false}},
		{100, 200, {true, false, false, false}},
	};
}

// The right and bottom edges lie outside: Button 0 ends at 100 + 60 = 160, so x 159 lights it and
// x 160 does not. At 159, 219 Button 1 is lit too, since overlapping Buttons do not hide each
// other. Button 3 stays dark even at 395, 302, between 390 and 400, because a negative width is
// not turned round.
TEST_F(ButtonPanel, HoverLightsExactlyTheButtonsUnderTheMouse)
{
	build(hoverButtons);
	for(const HoverCase &c : hoverCases)
	{
		SCOPED_TRACE("mouse at " + std::to_string(c.x) + ", " + std::to_string(c.y));
		send(mouseMove(c.x, c.y));
		for(int i = 0; i < 4; ++i)
			EXPECT_EQ(screen->panel().buttonShapes()[i].getFillColor(),
				c.hovered[i] ? hoverColour : sf::Color::Transparent) << "Button " << i;
	}
}

namespace {
	// Button 1 lies over the lower right quarter of Button 0.
	const char *const clickButtons =
		"0 0 100 100 switch_control\n"
		"50 50 100 100 speed_pawn\n"
		"200 0 50 50 no_such_command\n";
}

TEST_F(ButtonPanel, AClickOnOverlappingButtonsRunsBothInListOrder)
{
	build(clickButtons);
	// The rates are read before the click, so that the test checks the change and does not depend
	// on the values in the piece data.
	int32_t whiteRate = settings("Pawn", Side::White).energyRate;
	int32_t blackRate = settings("Pawn", Side::Black).energyRate;
	// Black alone gets money. Were the speed bought before the side changed, White would be the
	// buyer and the checks below would fail.
	MatchSetup(*match).setMoney(Side::Black, 100);

	// The point 75, 75 lies in both Buttons, which span 0..99 and 50..149. The move has to come
	// first, because a press runs what the last move hovered.
	send(mouseMove(75, 75));
	send(mousePress(sf::Mouse::Left, 75, 75));

	// The side changed first, so the speed was bought for Black.
	EXPECT_EQ(screen->controlledSide(), Side::Black);
	// One click raises the rate by 1 and costs 10, taking Black from 100 to 90.
	EXPECT_EQ(settings("Pawn", Side::Black).energyRate, blackRate + 1);
	EXPECT_EQ(match->money(Side::Black), 90);
	EXPECT_EQ(settings("Pawn", Side::White).energyRate, whiteRate);
	EXPECT_EQ(match->money(Side::White), 0);
	EXPECT_FALSE(screen->selecting());
	EXPECT_FALSE(screen->ordering());
}

TEST_F(ButtonPanel, AClickActsOnTheButtonsHoveredAtTheLastMove)
{
	build(clickButtons);

	// Not yet hovered: the press starts a drag and runs nothing.
	send(mousePress(sf::Mouse::Left, 10, 10));
	EXPECT_EQ(screen->controlledSide(), Side::White);
	EXPECT_TRUE(screen->selecting());
	// Ends the drag, so that the check for no selection at the end speaks of the second press.
	send(mouseRelease(sf::Mouse::Left, 10, 10));

	// Hovered, then pressed elsewhere without a move: the Button runs.
	send(mouseMove(10, 10));
	// This point is outside all three Buttons, so what runs can come only from the hover state
	// left by the move.
	send(mousePress(sf::Mouse::Left, 600, 500));
	EXPECT_EQ(screen->controlledSide(), Side::Black);
	EXPECT_FALSE(screen->selecting());
}

TEST_F(ButtonPanel, AButtonThatIsNoCommandDoesNothingButStillStartsNoDrag)
{
	build(clickButtons);
	int32_t slot = place("Pawn", Side::White, 10, 10);
	// A selected piece shows that the click and its release leave the selection alone, as they
	// would not if they were taken for an empty drag.
	piece(slot).selected = true;

	send(mouseMove(210, 10));
	send(mousePress(sf::Mouse::Left, 210, 10));
	send(mouseRelease(sf::Mouse::Left, 210, 10));

	EXPECT_FALSE(screen->selecting());
	EXPECT_FALSE(screen->ordering());
	EXPECT_TRUE(match->piece(slot).selected);
	EXPECT_EQ(screen->controlledSide(), Side::White);
	// The help picture is up from the start, so true here means that nothing toggled it.
	EXPECT_TRUE(screen->helpShown());
	EXPECT_EQ(match->money(Side::White), 0);
}

// Help starts out shown, so the first press hides it and the second brings it back. No move comes
// between them: the hover outlasts a click.
TEST_F(ButtonPanel, TheHelpButtonTogglesTheHelpPicture)
{
	build("0 0 10 10 help\n");
	send(mouseMove(5, 5));
	send(mousePress(sf::Mouse::Left, 5, 5));
	EXPECT_FALSE(screen->helpShown());
	send(mousePress(sf::Mouse::Left, 5, 5));
	EXPECT_TRUE(screen->helpShown());
}
