// The Button list: how the file is read, how the Buttons are laid over the
// panel, which of them the mouse hovers and what a click on them runs.

#include "PanelGame.h"

#include "screen/ButtonList.h"

#include <cstdio>
#include <vector>

using namespace paneltest;

namespace {
	struct ExpectedButton {
		int left, top, width, height;
		const char *name;
	};

	struct ReaderCase {
		const char *label;
		// Null: the file does not exist.
		const char *text;
		std::vector<ExpectedButton> buttons;
		bool reported;
	};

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
		test::TempDir dir;
		std::string path = dir / "buttons";
		if(c.text)
			test::writeFile(path, c.text);

		ContentReport report;
		std::vector<ButtonRecord> buttons = readButtonList(path, &report);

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
	ASSERT_EQ(report.size(), 1u);
	EXPECT_EQ(report[0].line, 3);
	EXPECT_EQ(report[0].severity, ContentIssue::Severity::Error);
	EXPECT_NE(report[0].message.find("six"), std::string::npos);
}

using ButtonPanel = PanelGame;

TEST_F(ButtonPanel, EachRecordBecomesAnAreaAHighlightAndACommand)
{
	build("100 200 60 20 help\n-5 7 -10 0 select_all\n");

	ASSERT_EQ(game->buttonRects.size(), 2u);
	ASSERT_EQ(game->buttonShapes.size(), 2u);
	ASSERT_EQ(game->buttonNames.size(), 2u);
	EXPECT_EQ(game->buttonRects[0], sf::IntRect(100, 200, 60, 20));
	EXPECT_EQ(game->buttonRects[1], sf::IntRect(-5, 7, -10, 0));
	EXPECT_EQ(game->buttonNames[0], "help");
	EXPECT_EQ(game->buttonNames[1], "select_all");
	EXPECT_EQ(game->buttonShapes[0].getPosition(), sf::Vector2f(100.f, 200.f));
	EXPECT_EQ(game->buttonShapes[0].getSize(), sf::Vector2f(60.f, 20.f));
	EXPECT_EQ(game->buttonShapes[1].getPosition(), sf::Vector2f(-5.f, 7.f));
	EXPECT_EQ(game->buttonShapes[1].getSize(), sf::Vector2f(-10.f, 0.f));
	for(const sf::RectangleShape &shape : game->buttonShapes)
	{
		EXPECT_EQ(shape.getFillColor(), sf::Color::Transparent);
		EXPECT_EQ(shape.getOutlineThickness(), 0.f);
	}
}

TEST_F(ButtonPanel, AMissingListGivesNoButtonsAndAClickStartsADrag)
{
	std::remove((dir / "Resources/buttons").c_str());
	here = std::make_unique<test::InDirectory>(dir.path());
	game = std::make_unique<Game>();

	EXPECT_TRUE(game->buttonRects.empty());
	EXPECT_TRUE(game->buttonShapes.empty());
	EXPECT_TRUE(game->buttonNames.empty());
	send(mouseMove(10, 10));
	send(mousePress(sf::Mouse::Left, 10, 10));
	EXPECT_TRUE(game->selecting);
}

namespace {
	// Button 0 spans x 100..159, y 200..219; Button 1 overlaps its lower
	// right part; Button 2 has no area; Button 3 a negative width.
	const char *const hoverButtons =
		"100 200 60 20 help\n"
		"140 210 40 40 help\n"
		"300 300 0 0 help\n"
		"400 300 -10 5 help\n";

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

TEST_F(ButtonPanel, HoverLightsExactlyTheButtonsUnderTheMouse)
{
	build(hoverButtons);
	for(const HoverCase &c : hoverCases)
	{
		SCOPED_TRACE("mouse at " + std::to_string(c.x) + ", " + std::to_string(c.y));
		send(mouseMove(c.x, c.y));
		for(int i = 0; i < 4; ++i)
			EXPECT_EQ(game->buttonShapes[i].getFillColor(), c.hovered[i] ? hoverColour : sf::Color::Transparent)
				<< "Button " << i;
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
	int32_t whiteRate = energyRate("Pawn", Side::White);
	int32_t blackRate = energyRate("Pawn", Side::Black);
	game->blackMoney = 100;

	send(mouseMove(75, 75));
	send(mousePress(sf::Mouse::Left, 75, 75));

	// The side changed first, so the speed was bought for Black.
	EXPECT_EQ(game->controlledSide, Side::Black);
	EXPECT_EQ(energyRate("Pawn", Side::Black), blackRate + 1);
	EXPECT_EQ(game->blackMoney, 90);
	EXPECT_EQ(energyRate("Pawn", Side::White), whiteRate);
	EXPECT_EQ(game->whiteMoney, 0);
	EXPECT_FALSE(game->selecting);
	EXPECT_FALSE(game->ordering);
}

TEST_F(ButtonPanel, AClickActsOnTheButtonsHoveredAtTheLastMove)
{
	build(clickButtons);

	// Not yet hovered: the press starts a drag and runs nothing.
	send(mousePress(sf::Mouse::Left, 10, 10));
	EXPECT_EQ(game->controlledSide, Side::White);
	EXPECT_TRUE(game->selecting);
	send(mouseRelease(sf::Mouse::Left, 10, 10));

	// Hovered, then pressed elsewhere without a move: the Button runs.
	send(mouseMove(10, 10));
	send(mousePress(sf::Mouse::Left, 600, 500));
	EXPECT_EQ(game->controlledSide, Side::Black);
	EXPECT_FALSE(game->selecting);
}

TEST_F(ButtonPanel, AButtonThatIsNoCommandDoesNothingButStillStartsNoDrag)
{
	build(clickButtons);
	int32_t slot = place("Pawn", Side::White, 10, 10);
	piece(slot).selected = true;

	send(mouseMove(210, 10));
	send(mousePress(sf::Mouse::Left, 210, 10));
	send(mouseRelease(sf::Mouse::Left, 210, 10));

	EXPECT_FALSE(game->selecting);
	EXPECT_FALSE(game->ordering);
	EXPECT_TRUE(piece(slot).selected);
	EXPECT_EQ(game->controlledSide, Side::White);
	EXPECT_TRUE(game->helpShown);
	EXPECT_EQ(game->whiteMoney, 0);
}

TEST_F(ButtonPanel, TheHelpButtonTogglesTheHelpPicture)
{
	build("0 0 10 10 help\n");
	send(mouseMove(5, 5));
	send(mousePress(sf::Mouse::Left, 5, 5));
	EXPECT_FALSE(game->helpShown);
	send(mousePress(sf::Mouse::Left, 5, 5));
	EXPECT_TRUE(game->helpShown);
}
