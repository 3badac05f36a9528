#pragma once

#include "app/PausableClock.h"
#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "match/Piece.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Board;
class PiecePool;
namespace sf { class Event; }

// A Game is one match: the board, the pieces, the piece types and behaviours,
// the player's state (money, side, drag, pause, help) and everything drawn on
// the screen. It is built once, when the window opens, and plays until a king
// falls; a finished match stays on screen until the window closes.
//
// Its work is spread over the files of its subsystems: building it here, the
// frame update and the piece AI in match/, the panel set-up, the input and the
// drawing in ui/.
class Game : public sf::Drawable {
public:
	static constexpr int labelGroups = 6;
	static constexpr int32_t king = 5;
	static constexpr int32_t spawnableTypes = 5;
	// A piece acts when its energy passes this; the surplus carries over.
	static constexpr int32_t turnCost = 2000;

	Game();
	virtual ~Game();
	virtual void draw(sf::RenderTarget &target, sf::RenderStates states) const override;

	// One frame: texts, drag rectangle, scrolling and, unless paused or over,
	// one simulation step.
	void update();
	// A keyboard or mouse event of the window.
	void handleEvent(const sf::Event &event);
	void refreshLabels();
	void switchControl();
	// Runs the panel command of that name; names that are no command do
	// nothing.
	void runCommand(const std::string &name);

	// Why this data set cannot make a match, or nothing when it can.
	static std::string unusableDataReason(const BehaviourList &behaviours, const ChessSet &chessSet);

	// The pieces in the order the drawing lays them down, one picture each.
	void drawPieces(sf::RenderTarget &target) const;
	// The same pieces with one draw call per piece: the plain way, kept to
	// check the batched picture against.
	void drawPiecesOneByOne(sf::RenderTarget &target) const;
	// The widest-zoom layer: true when it drew the pieces laid out in
	// pieceVertices, false when the vertices must be drawn instead.
	bool drawWidestLayer(sf::RenderTarget &target, size_t pieceCount) const;

private:
	void setUpStatusTexts();
	void setUpPanelPicture();
	void setUpClockText();
	void setUpHelpPicture();
	void readButtons();
	void setUpLabels();

	void updateClockText();
	void updateDragRectangle();
	void spawn();
	void walkPieces();
	void checkMatchEnd();

	void press(const sf::Event &event);
	void release(const sf::Event &event);
	void trackHover();
	void sellPawns();
	void selectType(const std::string &name);
	void cycleBehaviour(const std::string &name);
	void buySpeed(const std::string &name);
	void buyBlock(const std::string &name);
	int32_t &playerMoney();

public:
	std::unique_ptr<Board> board;
	std::unique_ptr<ChessSet> chessSet;
	std::unique_ptr<PiecePool> pool;
	std::unique_ptr<BehaviourList> behaviours;
	int32_t simFrame = 0;
	int32_t frameCount = 0;
	bool paused = false;
	bool boardRefreshRequested = true;
	int32_t mouseX = 400;
	int32_t mouseY = 400;
	bool mouseInWindow = true;
	Side controlledSide = Side::White;
	float dragStartX = 0.f;
	float dragStartY = 0.f;
	sf::RectangleShape dragRectangle;
	bool selecting = false;
	bool ordering = false;
	sf::Text blackCountText;
	sf::Text whiteCountText;
	sf::Text moneyText;
	sf::Font font;
	sf::Texture panelTexture;
	sf::Sprite panelSprite;
	int32_t whiteMoney = 0;
	int32_t blackMoney = 0;
	std::vector<sf::IntRect> buttonRects;
	std::vector<sf::RectangleShape> buttonShapes;
	std::vector<std::string> buttonNames;
	sf::Text resultText;
	int32_t whiteKingSlot = -1;
	int32_t blackKingSlot = -1;
	bool matchOver = false;
	PausableClock matchClock;
	sf::Text clockText;
	bool helpShown = true;
	sf::Texture helpTexture;
	sf::Sprite helpSprite;
	std::array<sf::Text, labelGroups> behaviourLabels;
	std::array<sf::Text, labelGroups> energyLabels;
	std::array<sf::Text, labelGroups> blockLabels;

	// False when the data set could not make a match: construction stopped
	// after loading, with the reason logged, and nothing else may be used.
	bool usable = true;

private:
	// The piece pictures of a frame, rebuilt at every draw, and the scratch
	// lists that sort the pieces into drawing order: each slot's group (-1
	// when not drawn) and where each group starts. All keep their storage
	// from frame to frame.
	mutable sf::VertexArray pieceVertices;
	mutable std::vector<int32_t> pieceGroups;
	mutable std::vector<size_t> groupStarts;
	// At the widest zoom every piece is a 2 x 2 picture on whole pixels: the
	// pieces are then painted into one board-sized layer instead.
	mutable std::vector<uint8_t> widestLayerPixels;
	mutable sf::Texture widestLayerTexture;
	// Whether the sheet's widest-zoom pictures are all see-through or
	// opaque pixels, which the layer needs; -1 until the sheet was looked at.
	mutable int sheetOpaqueAtWidest = -1;
	mutable sf::Image sheetImage;
};
