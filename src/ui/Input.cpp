// The player's input: keys, the mouse wheel, the drag state machine, the
// panel's commands and the hand-over to the other side.

#include "match/Game.h"

#include "app/KeyState.h"
#include "board/Board.h"
#include "match/PiecePool.h"
#include "ui/Selection.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>

namespace {
	const sf::Color hoverColour(0, 128, 128, 128);

	sf::Color textColourFor(Side controlledSide)
	{
		return controlledSide == Side::Black ? sf::Color::White : sf::Color::Black;
	}

	// The per-type commands: a verb and the type name it acts on.
	bool splitTypeCommand(const std::string &command, const char *verb, std::string &typeName)
	{
		static const char *const names[][2] = {
			{"king", "King"}, {"queen", "Queen"}, {"rook", "Rook"},
			{"knight", "Knight"}, {"bishop", "Bishop"}, {"pawn", "Pawn"}
		};
		std::string prefix = verb;
		if(command.compare(0, prefix.size(), prefix) != 0)
			return false;
		std::string rest = command.substr(prefix.size());
		for(const auto &name : names)
			if(rest == name[0])
			{
				typeName = name[1];
				return true;
			}
		return false;
	}
}

Destination dragCells(float x0, float y0, float x1, float y1)
{
	float left = std::min(x0, x1), right = std::max(x0, x1);
	float top = std::min(y0, y1), bottom = std::max(y0, y1);
	Destination cells;
	cells.left = static_cast<int32_t>(std::trunc(left));
	cells.top = static_cast<int32_t>(std::trunc(top));
	cells.width = static_cast<int32_t>(std::trunc(right)) + 1 - cells.left;
	cells.height = static_cast<int32_t>(std::trunc(bottom)) + 1 - cells.top;
	return cells;
}

int64_t upgradePrice(int64_t level)
{
	// Beyond this level no side's money could ever pay; capping it keeps the
	// square from overflowing when a piece file holds an extreme rate.
	const int64_t unaffordableLevel = 100000;
	if(level > unaffordableLevel || level < -unaffordableLevel)
		level = unaffordableLevel;
	return 10 * level * level + 10;
}

void applyDragRectangle(PiecePool &pool, Side side, bool order, float x0, float y0, float x1, float y1)
{
	Destination cells = dragCells(x0, y0, x1, y1);
	for(Piece &piece : pool.pieces)
	{
		if(order)
		{
			if(piece.selected && !piece.dead && piece.side == side)
				piece.destination = cells;
			continue;
		}
		// A new selection always replaces the old one, of both sides.
		piece.selected = !piece.dead && piece.side == side
			&& piece.x >= cells.left && piece.x - cells.left < cells.width
			&& piece.y >= cells.top && piece.y - cells.top < cells.height;
	}
}

void Game::handleEvent(const sf::Event &event)
{
	if(!usable)
		return;
	switch(event.type)
	{
		case sf::Event::KeyPressed:
			// Every press acts, automatic repeats included.
			if(event.key.code == sf::Keyboard::Slash)
				helpShown = !helpShown;
			else if(event.key.code == sf::Keyboard::Space)
			{
				paused = !paused;
				if(paused)
					matchClock.pause();
				else
					matchClock.resume();
				boardRefreshRequested = true;
			}
			else if(event.key.code == sf::Keyboard::Tab)
				switchControl();
			else if(event.key.code == sf::Keyboard::Delete)
				sellPawns();
			break;
		case sf::Event::MouseWheelMoved:
			board->zoomAt(event.mouseWheel.delta, event.mouseWheel.x, event.mouseWheel.y);
			break;
		case sf::Event::MouseButtonPressed:
			press(event);
			break;
		case sf::Event::MouseButtonReleased:
			release(event);
			break;
		case sf::Event::MouseMoved:
			mouseX = event.mouseMove.x;
			mouseY = event.mouseMove.y;
			trackHover();
			break;
		case sf::Event::MouseEntered:
			mouseInWindow = true;
			break;
		case sf::Event::MouseLeft:
			mouseInWindow = false;
			break;
		default:
			break;
	}
}

void Game::press(const sf::Event &event)
{
	if(event.mouseButton.button == sf::Mouse::Left)
	{
		// A click acts on the Buttons hovered at the last mouse move; where
		// rectangles overlap, every hovered one runs, in list order.
		bool clickedButton = false;
		for(size_t i = 0; i < buttonShapes.size(); ++i)
			if(buttonShapes[i].getFillColor() != sf::Color::Transparent)
			{
				clickedButton = true;
				runCommand(buttonNames[i]);
			}
		if(!clickedButton)
		{
			selecting = true;
			ordering = false;
		}
	}
	else if(event.mouseButton.button == sf::Mouse::Right)
	{
		selecting = false;
		ordering = true;
	}

	// Any press during a drag moves the drag's start to the press point.
	if(selecting || ordering)
	{
		sf::Vector2f cell = board->cellAt(static_cast<float>(event.mouseButton.x),
			static_cast<float>(event.mouseButton.y));
		dragStartX = cell.x;
		dragStartY = cell.y;
	}
	refreshLabels();
}

void Game::release(const sf::Event &event)
{
	sf::Vector2f cell = board->cellAt(static_cast<float>(event.mouseButton.x),
		static_cast<float>(event.mouseButton.y));
	if(event.mouseButton.button == sf::Mouse::Left && selecting)
	{
		applyDragRectangle(*pool, controlledSide, false, dragStartX, dragStartY, cell.x, cell.y);
		selecting = false;
	}
	else if(event.mouseButton.button == sf::Mouse::Right && ordering)
	{
		applyDragRectangle(*pool, controlledSide, true, dragStartX, dragStartY, cell.x, cell.y);
		ordering = false;
	}
}

void Game::trackHover()
{
	for(size_t i = 0; i < buttonRects.size(); ++i)
	{
		const sf::IntRect &rect = buttonRects[i];
		// Widened: a rectangle reaching past the 32-bit range must not wrap.
		bool inside = rect.left <= mouseX && mouseX < int64_t(rect.left) + rect.width
			&& rect.top <= mouseY && mouseY < int64_t(rect.top) + rect.height;
		buttonShapes[i].setFillColor(inside ? hoverColour : sf::Color::Transparent);
	}
}

void Game::runCommand(const std::string &name)
{
	if(!usable)
		return;
	std::string typeName;
	if(name == "select_all")
		applyDragRectangle(*pool, controlledSide, false, 0.f, 0.f, Board::width, Board::height);
	else if(name == "switch_control")
		switchControl();
	else if(name == "help")
		helpShown = !helpShown;
	else if(splitTypeCommand(name, "select_", typeName))
		selectType(typeName);
	else if(splitTypeCommand(name, "ai_", typeName))
		cycleBehaviour(typeName);
	else if(splitTypeCommand(name, "speed_", typeName))
		buySpeed(typeName);
	else if(splitTypeCommand(name, "block_", typeName))
		buyBlock(typeName);
}

void Game::selectType(const std::string &name)
{
	// Control narrows the selection to this type instead of replacing it.
	bool narrow = keyIsPressed(sf::Keyboard::LControl) || keyIsPressed(sf::Keyboard::RControl);
	for(Piece &piece : pool->pieces)
	{
		if(piece.dead || piece.side != controlledSide)
			continue;
		if(piece.type->name != name)
			piece.selected = false;
		else if(!narrow)
			piece.selected = true;
	}
}

void Game::cycleBehaviour(const std::string &name)
{
	const BehaviourList &list = *behaviours;
	if(list.empty())
		return;
	for(const std::unique_ptr<PieceType> &type : *chessSet)
	{
		if(type->name != name)
			continue;
		const Behaviour *&current = (controlledSide == Side::White) ? type->whiteBehaviour : type->blackBehaviour;
		// By identity: two behaviours may share a name.
		size_t next = 0;
		for(size_t k = 0; k < list.size(); ++k)
			if(list[k].get() == current)
			{
				next = (k + 1) % list.size();
				break;
			}
		current = list[next].get();
	}
}

int32_t &Game::playerMoney()
{
	return controlledSide == Side::White ? whiteMoney : blackMoney;
}

void Game::buySpeed(const std::string &name)
{
	for(const std::unique_ptr<PieceType> &type : *chessSet)
	{
		if(type->name != name)
			continue;
		int32_t &rate = (controlledSide == Side::White) ? type->whiteEnergyRate : type->blackEnergyRate;
		int64_t price = upgradePrice(int64_t(rate) - type->energyPerTurn);
		// Money equal to the price is not enough.
		if(price < playerMoney())
		{
			++rate;
			playerMoney() -= static_cast<int32_t>(price);
		}
	}
}

void Game::buyBlock(const std::string &name)
{
	for(const std::unique_ptr<PieceType> &type : *chessSet)
	{
		if(type->name != name)
			continue;
		int32_t &chance = (controlledSide == Side::White) ? type->whiteBlockChance : type->blackBlockChance;
		int64_t price = upgradePrice(chance);
		if(price < playerMoney())
		{
			++chance;
			playerMoney() -= static_cast<int32_t>(price);
		}
	}
}

void Game::sellPawns()
{
	for(size_t slot = 0; slot < pool->pieces.size(); ++slot)
	{
		const Piece &piece = pool->pieces[slot];
		if(!piece.selected || piece.dead || piece.side != controlledSide || piece.type->name != "Pawn")
			continue;
		// Paid whether or not the block chance keeps the pawn on the board.
		playerMoney() += 1;
		// A sale while the match stands still must show at once: the
		// picture is otherwise uploaded only by running steps.
		if(pool->tryRemove(*board, piece.slot))
			boardRefreshRequested = true;
	}
}

void Game::switchControl()
{
	controlledSide = otherSide(controlledSide);
	for(sf::Text *text : {&blackCountText, &whiteCountText, &moneyText})
		text->setFillColor(text->getFillColor() == sf::Color::Black ? sf::Color::White : sf::Color::Black);

	sf::Color colour = textColourFor(controlledSide);
	clockText.setFillColor(colour);
	for(int k = 0; k < labelGroups; ++k)
	{
		behaviourLabels[k].setFillColor(colour);
		energyLabels[k].setFillColor(colour);
		blockLabels[k].setFillColor(colour);
	}
	refreshLabels();

	// Each side sees its own panel half.
	int half = controlledSide == Side::White ? 0 : 1;
	panelSprite.setTextureRect(sf::IntRect(1024 * half, 0, 1024, 1024));

	// Re-adding every live piece's cover recolours the covered cells for the
	// new player side; the counts end as they were.
	board->controlledSide = controlledSide;
	for(const Piece &piece : pool->pieces)
		if(!piece.dead)
		{
			board->updateCover(piece, -1);
			board->updateCover(piece, +1);
		}
	board->refreshImage();
}

void Game::refreshLabels()
{
	// Group k shows chess-set entry 5 - k; a shorter chess set leaves the
	// missing groups blank.
	for(int k = 0; k < labelGroups; ++k)
	{
		size_t entry = static_cast<size_t>(king - k);
		if(!chessSet || entry >= chessSet->size())
		{
			behaviourLabels[k].setString("");
			energyLabels[k].setString("");
			blockLabels[k].setString("");
			continue;
		}
		const PieceType &type = *(*chessSet)[entry];
		bool white = controlledSide == Side::White;
		const Behaviour *behaviour = white ? type.whiteBehaviour : type.blackBehaviour;
		behaviourLabels[k].setString(behaviour ? behaviour->name : std::string());
		energyLabels[k].setString(std::to_string(white ? type.whiteEnergyRate : type.blackEnergyRate));
		blockLabels[k].setString(std::to_string(white ? type.whiteBlockChance : type.blackBlockChance));
	}
}
