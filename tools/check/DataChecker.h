#pragma once

#include "content/Behaviour.h"
#include "content/ChessSet.h"
#include "content/ContentReport.h"
#include "screen/panel/ButtonList.h"

#include <string>
#include <vector>

// The data checker reads a data set the way the game does and lists everything
// the game would silently tolerate or get wrong. The game's readers note what
// they meet while reading (missing files, entries cut short, unknown tags and
// keys); the checks here look at what they read, with the game's own rules.
ContentReport checkDataSet(const std::string &resourcesDir);

// The chess set as a whole: its size, the king, names the panel can find,
// rates and sprite positions. A sheet width of 0 means the piece sprite sheet
// could not be read.
void checkChessSet(const BehaviourList &behaviours, const ChessSet &chessSet, const std::string &resourcesDir,
	int sheetWidth, ContentReport &report);
// The three pictures and the font.
void checkPictures(const std::string &resourcesDir, ContentReport &report);
// The width of a picture, or 0 when it cannot be read.
int pictureWidth(const std::string &path);
// The Button list's records: command names, sizes, the window, overlaps.
void checkButtons(const std::vector<ButtonRecord> &buttons, const std::string &path, ContentReport &report);

// "file:line: error: message", or "file: error: message" for a whole file.
std::string formatIssue(const ContentIssue &issue);
