// The frame update: one call per displayed frame, one simulation step unless
// the match is paused or over.

#include "match/Game.h"

#include "board/Board.h"
#include "match/PieceAI.h"
#include "match/PiecePool.h"

#include <cstdlib>
#include <string>

namespace {
	const int32_t spawnInterval = 15;
	const int32_t refreshInterval = 5;
	const int spawnTries = 10;
}

void Game::update()
{
	if(!usable)
		return;
	++frameCount;

	updateClockText();
	moneyText.setString(std::string(controlledSide == Side::White ? "White " : "Black ")
		+ "money: " + std::to_string(playerMoney()));
	updateDragRectangle();

	// Scrolling works while paused and after the end of the match.
	board->scrollByKeyboard();
	if(mouseInWindow)
		board->scrollByEdges(mouseX, mouseY);

	if(paused || matchOver)
	{
		// The simulation stands still; the picture is uploaded once if a
		// pause toggle or the end asked for it.
		if(boardRefreshRequested)
		{
			board->refreshImage();
			boardRefreshRequested = false;
		}
		return;
	}

	++simFrame;
	if(simFrame % spawnInterval == 0)
		spawn();
	walkPieces();
	checkMatchEnd();
	if(simFrame % refreshInterval == 0)
		board->refreshImage();
}

void Game::updateClockText()
{
	clockText.setFillColor(controlledSide == Side::Black ? sf::Color::White : sf::Color::Black);
	int64_t t = static_cast<int64_t>(matchClock.elapsed().asSeconds());
	clockText.setString(std::to_string(t / 3600) + ":" + std::to_string((t / 60) % 60) + ":"
		+ std::to_string(t % 60) + " / " + std::to_string(simFrame / 1000) + "K frames");
}

void Game::updateDragRectangle()
{
	if(!selecting && !ordering)
		return;
	float s = static_cast<float>(board->zoomFactor());
	sf::Vector2f origin = board->sprite.getPosition();
	sf::Vector2f start(origin.x + s * dragStartX, origin.y + s * dragStartY);
	dragRectangle.setPosition(start);
	// The size may be negative: the rectangle follows the mouse any way.
	dragRectangle.setSize(sf::Vector2f(mouseX - start.x, mouseY - start.y));
	dragRectangle.setOutlineColor(selecting ? sf::Color::Cyan : sf::Color::Red);
}

void Game::spawn()
{
	// The draws come in this order: side, then x and y for each cell tried,
	// then the type, then the starting energy inside addPiece.
	Side side = (std::rand() % 100 < 50) ? Side::Black : Side::White;
	int32_t firstColumn = side == Side::Black ? 0 : Board::width / 2;
	for(int attempt = 0; attempt < spawnTries; ++attempt)
	{
		int32_t x = std::rand() % (Board::width / 2) + firstColumn;
		int32_t y = std::rand() % Board::height;
		if(board->occupant[Board::countIndex(x, y)] != -1)
			continue;
		const PieceType *type = (*chessSet)[std::rand() % spawnableTypes].get();
		pool->place(*board, type, side, x, y);
		return;
	}
}

void Game::walkPieces()
{
	int32_t whiteCount = 0;
	int32_t blackCount = 0;
	// By index: a turn never adds a record, but captures mark records that
	// the walk may still reach, and those are skipped.
	std::vector<Piece> &pieces = pool->pieces;
	for(size_t i = 0; i < pieces.size(); ++i)
	{
		Piece &piece = pieces[i];
		if(piece.dead)
			continue;
		bool white = piece.side == Side::White;
		++(white ? whiteCount : blackCount);
		piece.energy += white ? piece.type->whiteEnergyRate : piece.type->blackEnergyRate;
		// The surplus carries over so fast pieces keep their rhythm.
		if(piece.energy > turnCost)
		{
			piece.energy -= turnCost;
			takeTurn(*pool, piece.slot, *board);
		}
	}
	whiteCountText.setString("White pieces: " + std::to_string(whiteCount));
	blackCountText.setString("Black pieces: " + std::to_string(blackCount));
}

void Game::checkMatchEnd()
{
	bool whiteKingDead = pool->pieces[whiteKingSlot].dead;
	bool blackKingDead = pool->pieces[blackKingSlot].dead;
	if(!whiteKingDead && !blackKingDead)
		return;

	matchOver = true;
	if(whiteKingDead && blackKingDead)
		resultText.setString("DRAW!");
	else if(whiteKingDead)
		resultText.setString("BLACK WINS!");
	else
		resultText.setString("WHITE WINS!");
	resultText.setPosition(400.f, 280.f);
	resultText.setCharacterSize(80);
	resultText.setFont(font);
	resultText.setFillColor(sf::Color::Red);
	sf::FloatRect bounds = resultText.getGlobalBounds();
	resultText.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
}
