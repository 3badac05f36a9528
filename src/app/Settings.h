#pragma once

#include <string>

// The Settings are what the game keeps of the player's choices between runs:
// whether the overview (M) is shown. They live in one small text file in the
// user's configuration folder, by the XDG convention: velmor/settings under
// $XDG_CONFIG_HOME, or under ~/.config when that is unset. The file is read
// at the start and written only once the player has pressed M: a player who
// never does finds no file, and the game starts as it always has.
//
// The file holds one setting a line, "overview on" or "overview off"; lines
// it does not know are passed over, so a later game's file still reads.
class Settings {
public:
	// Where the file goes for these values of XDG_CONFIG_HOME and HOME (null
	// when unset); empty when there is no configuration folder to use. A
	// relative XDG_CONFIG_HOME is ignored, as the convention asks.
	static std::string pathFor(const char *configHome, const char *home);
	// The same for the environment the game runs in.
	static std::string pathFromEnvironment();

	// An empty path keeps nothing.
	explicit Settings(const std::string &path);

	// Reads the file, when there is one; nothing is written.
	void load();
	bool overviewShown() const { return overview; }
	// The player pressed M: the file is written with the overview's state,
	// its folders made when missing. A file that cannot be written leaves
	// one WARNING entry a run and the game as it is.
	void rememberOverview(bool shown);

	const std::string &path() const { return file; }

private:
	std::string file;
	bool overview = false;
	bool warned = false;
};
