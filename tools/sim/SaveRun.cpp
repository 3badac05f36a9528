/*
 * Plays a saved match further, or checks it against its own orders, and writes saves. runLoad
 * opens its tables, loads the save, advances the session and then prints and writes what came of
 * it; runCheckSave hands the loaded save to checkSave and turns the verdict into a line and a
 * status. Both print through printLine, so a broken standard output gives status 1.
 */
#include "SaveRun.h"

#include "MatchRun.h"
#include "StatsCsv.h"
#include "TableFile.h"

#include "foundation/ResourcePaths.h"
#include "match/Match.h"
#include "match/MatchStats.h"
#include "match/PieceDump.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"

#include <iostream>
#include <memory>

namespace {
	// std::endl flushes, so a failed write already shows in the stream's state when it is tested.
	bool printLine(const std::string &line)
	{
		std::cout << line << std::endl;
		if(std::cout)
			return true;
		std::cerr << "velmor-sim: cannot write to standard output" << std::endl;
		return false;
	}
}

bool saveSession(const MatchSession &session, const std::string &path)
{
	const SaveWritten written = writeSave(session, path);
	if(!written)
		std::cerr << "velmor-sim: cannot save the match to \"" << path << "\": " << written.reason << std::endl;
	return written.written;
}

int runLoad(const std::string &path, int32_t steps, const std::string &saveFile, const std::string &dumpFile,
	const std::string &statsFile)
{
	// Both tables are opened before the save is read, so a name that cannot be written is told
	// before any step is played.
	TableFile dump(dumpFile), stats(statsFile);
	for(TableFile *table : {&dump, &stats})
		if(!table->open())
		{
			std::cerr << "velmor-sim: cannot write \"" << table->name() << "\"" << std::endl;
			return 1;
		}
	LoadedSave loaded = loadSave(path, ResourcePaths::resourcesDir);
	if(!loaded.session)
	{
		std::cerr << loaded.problem << std::endl;
		return loaded.status();
	}
	// A reference into loaded, which has to stay alive until the last use of session and match.
	MatchSession &session = *loaded.session;
	std::unique_ptr<MatchStats> record;
	if(!statsFile.empty())
		record.reset(new MatchStats(session.match()));
	// The save's commanders play on from where they stood.
	session.listen(record.get());
	// steps counts from the save, not from the match's start: a save at step 500 with steps 100
	// stops at 600 at the latest.
	for(int32_t i = 0; i < steps && session.running(); ++i)
		session.advance();
	session.listen(nullptr);
	if(record)
		record->finish();

	const Match &match = session.match();
	const MatchResult result = match.result();
	if(!printLine(matchLine(match)) || !printLine(std::string("matches=1 white_wins=")
		+ (result == MatchResult::WhiteWins ? "1" : "0") + " black_wins=" + (result == MatchResult::BlackWins ? "1" : "0")
		+ " draws=" + (result == MatchResult::Draw ? "1" : "0") + " unfinished=" + (match.over() ? "0" : "1")))
		return 1;
	if(!dump.write([&](std::ostream &out) { writeLivePieces(match, out); }))
	{
		std::cerr << "velmor-sim: writing \"" << dump.name() << "\" failed" << std::endl;
		return 1;
	}
	// record exists only when a stats file is named, so this writer must not run for an empty
	// name.
	if(!stats.write([&](std::ostream &out) { writeStats(*record, out); }))
	{
		std::cerr << "velmor-sim: writing \"" << stats.name() << "\" failed" << std::endl;
		return 1;
	}
	// Written last: a failure above returns without touching the save file.
	if(!saveFile.empty() && !saveSession(session, saveFile))
		return 1;
	return 0;
}

int runCheckSave(const std::string &path)
{
	LoadedSave loaded = loadSave(path, ResourcePaths::resourcesDir);
	if(!loaded.session)
	{
		std::cerr << loaded.problem << std::endl;
		return loaded.status();
	}
	const SaveCheck check = checkSave(loaded, ResourcePaths::resourcesDir);
	const std::string verdict = check.matches ? "matches its orders" : "differs from its orders";
	if(!printLine("save " + path + ": " + verdict + " at step " + std::to_string(check.step)))
		return 1;
	return check.matches ? 0 : 1;
}
