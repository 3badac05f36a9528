#pragma once

#include "board/Piece.h"

#include <SFML/System/Time.hpp>

#include <cstdint>

class BoardView;
class Match;

// What one frame of the screen shows, described once by the screen's update:
// the match as it stands, how the board lies in the window, the side the
// player commands, whether the match is paused and the help picture shown,
// the playing time, the frame's number (the selection blinks by it) and the
// lowest row the panel's lines over the board reach (0 for none).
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
	// The overview's words stand below the panel's notice and message.
	float panelLinesEnd;
};
