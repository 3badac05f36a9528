#include "match/Game.h"

#include "app/Log.h"
#include "app/ResourcePaths.h"
#include "board/Board.h"
#include "match/PiecePool.h"

#include <iostream>

Game::Game()
{
	// Every member is built by now, the match clock included: the playing
	// time counts the loading below.
	behaviours = loadBehaviours();
	chessSet = loadChessSet(*behaviours);

	std::string reason = unusableDataReason(*behaviours, *chessSet);
	if(!reason.empty())
	{
		Log::error(reason);
		std::cerr << reason << std::endl;
		usable = false;
		return;
	}

	board.reset(new Board);
	pool.reset(new PiecePool);

	mouseX = 400;
	mouseY = 400;
	simFrame = 0;
	frameCount = 0;
	paused = false;
	boardRefreshRequested = true;
	mouseInWindow = true;
	controlledSide = Side::White;
	selecting = false;
	ordering = false;

	dragRectangle.setFillColor(sf::Color::Transparent);
	dragRectangle.setOutlineThickness(2.f);
	matchOver = false;

	if(!font.loadFromFile(ResourcePaths::fontFile))
	{
		Log::error("Could not load font ");
		Log::append(ResourcePaths::fontFile);
	}

	setUpStatusTexts();
	setUpPanelPicture();
	setUpClockText();
	setUpHelpPicture();
	whiteMoney = 0;
	blackMoney = 0;
	helpShown = true;
	readButtons();

	// Nothing above draws a random number, so the kings' starting energies
	// are the first two draws of the run, the Black king's first.
	const PieceType *kingType = (*chessSet)[king].get();
	blackKingSlot = pool->place(*board, kingType, Side::Black, 0, 0);
	whiteKingSlot = pool->place(*board, kingType, Side::White, Board::width - 1, Board::height - 1);

	setUpLabels();
	refreshLabels();
}

Game::~Game() = default;

std::string Game::unusableDataReason(const BehaviourList &behaviours, const ChessSet &chessSet)
{
	std::string reason;
	if(behaviours.size() < 2)
		reason = "Behaviour list needs at least 2 behaviours, found " + std::to_string(behaviours.size());
	if(chessSet.size() < 6)
	{
		if(!reason.empty())
			reason += "; ";
		reason += "Chess set needs at least 6 piece types, found " + std::to_string(chessSet.size());
	}
	return reason;
}
