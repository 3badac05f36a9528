// velmor-sim: plays matches without a window, so a balancing author can see
// what a change to the data set does to many matches at once.

#include "SimOptions.h"

#include "app/KeyState.h"
#include "content/ChessSet.h"
#include "match/Game.h"
#include "match/MatchRunner.h"
#include "match/PiecePool.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
	// No input arrives: the keyboard scrolling of the frame update must not
	// read the real keyboard of whoever started the run.
	bool noKeyPressed(sf::Keyboard::Key)
	{
		return false;
	}

	// A type name is one word, but a word may hold a comma or a quote.
	std::string csvField(const std::string &text)
	{
		if(text.find_first_of(",\"") == std::string::npos)
			return text;
		std::string quoted = "\"";
		for(char c : text)
		{
			if(c == '"')
				quoted += '"';
			quoted += c;
		}
		return quoted + "\"";
	}

	void writeLivePieces(const PiecePool &pool, std::ostream &out)
	{
		out << "slot,type,side,x,y,energy\n";
		for(const Piece &piece : pool.pieces)
			if(!piece.dead)
				out << piece.slot << ',' << csvField(piece.type->name) << ','
					<< (piece.side == Side::White ? "White" : "Black") << ',' << piece.x << ','
					<< piece.y << ',' << piece.energy << '\n';
	}
}

int main(int argc, char **argv)
{
	SimOptions options;
	std::string error;
	if(!options.parse(std::vector<std::string>(argv + 1, argv + argc), error))
	{
		std::cerr << "velmor-sim: " << error << '\n' << SimOptions::usage();
		return 2;
	}
	if(options.helpAsked)
	{
		std::cout << SimOptions::usage();
		return 0;
	}

	std::ofstream dumpFile;
	if(!options.dumpFile.empty() && options.dumpFile != "-")
	{
		dumpFile.open(options.dumpFile, std::ios::trunc);
		if(!dumpFile)
		{
			std::cerr << "velmor-sim: cannot write \"" << options.dumpFile << "\"\n" << SimOptions::usage();
			return 2;
		}
	}

	std::string problem = MatchRunner::dataProblem();
	if(!problem.empty())
	{
		std::cerr << "velmor-sim: " << problem << std::endl;
		return 1;
	}
	// The match loads the piece pictures into a texture, and that needs a
	// display; without one the graphics library would end the process.
	const char *display = std::getenv("DISPLAY");
	if(!display || !*display)
	{
		std::cerr << "velmor-sim: needs an X display; on a machine without one, run it under xvfb-run -a"
			<< std::endl;
		return 1;
	}
	keyIsPressed = &noKeyPressed;
	// The output is the result lines alone; a picture that does not load
	// changes no match, and velmor-check is the tool that reports it.
	sf::err().rdbuf(nullptr);
	// The graphics library closes its display connection when the last
	// texture goes and opens it again for the next match, and reopening at
	// once now and then fails and ends the process. A texture held for the
	// whole run keeps one connection for all matches.
	sf::Texture keepDisplayOpen;

	uint32_t whiteWins = 0, blackWins = 0, draws = 0, unfinished = 0;
	std::unique_ptr<MatchRunner> runner;
	for(uint32_t k = 0; k < options.matches; ++k)
	{
		const uint32_t seed = options.seed + k;
		// The last match is freed first: only one Game lives at a time.
		runner.reset();
		runner.reset(new MatchRunner(seed));
		runner->run(options.steps);

		const std::string result = runner->result();
		if(result == "WHITE WINS!")
			++whiteWins;
		else if(result == "BLACK WINS!")
			++blackWins;
		else if(result == "DRAW!")
			++draws;
		else
			++unfinished;
		std::cout << "seed=" << seed << " step=" << runner->steps() << " white=" << runner->liveCount(Side::White)
			<< " black=" << runner->liveCount(Side::Black) << " result=" << result << std::endl;
	}
	std::cout << "matches=" << options.matches << " white_wins=" << whiteWins << " black_wins=" << blackWins
		<< " draws=" << draws << " unfinished=" << unfinished << std::endl;

	if(!options.dumpFile.empty())
	{
		std::ostream &out = dumpFile.is_open() ? static_cast<std::ostream &>(dumpFile) : std::cout;
		writeLivePieces(*runner->game->pool, out);
		out.flush();
		if(!out)
		{
			std::cerr << "velmor-sim: writing \"" << options.dumpFile << "\" failed" << std::endl;
			return 1;
		}
	}
	return 0;
}
