#pragma once

#include "board/Piece.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>

#include <cstdint>

class BoardView;
class Match;

// What one frame of the screen shows, described once by the screen's update:
// the match as it stands, how the board lies in the window, the side the
// player commands, whether the match is paused and the help picture shown,
// the playing time, the frame's number (the selection blinks by it) and the
// box the panel's lines over the board take (empty for none).
// Each layer prepares its CPU work for the frame from it (the pieces laid
// out, the overview's look over them, the map's pixels, the notes); drawing
// then only hands pixels over and draws.
struct FrameDescription {
	const Match &match;
	const BoardView &view;
	Side player;
	bool paused;
	bool helpShown;
	sf::Time playingTime;
	int32_t frameCount;
	// The overview's words keep clear of the panel's notice and message.
	sf::FloatRect panelLines;
};
