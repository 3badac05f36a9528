#include "session/SaveFile.h"

#include "content/DataDigest.h"
#include "foundation/Fnv1a.h"
#include "foundation/WholeFile.h"
#include "match/Match.h"
#include "match/StateHash.h"
#include "session/MatchSession.h"
#include "session/ReplayFormat.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayReader.h"
#include "session/SaveReader.h"

#include <sstream>

SaveWritten writeSave(const MatchSession &session, const std::string &path, const SaveView &view)
{
	SaveWritten outcome;
	if(session.watching())
	{
		outcome.reason = "a replay being watched is not saved: its own file holds the match";
		return outcome;
	}
	const std::string text = SaveFormat::text(session, view, dataDigest());
	outcome.written = WholeFile::write(path, text, outcome.reason);
	if(outcome.written)
		outcome.path = path;
	return outcome;
}

SaveWritten writeNewSave(const MatchSession &session, const std::string &stem, const SaveView &view)
{
	SaveWritten outcome;
	if(session.watching())
	{
		outcome.reason = "a replay being watched is not saved: its own file holds the match";
		return outcome;
	}
	const std::string text = SaveFormat::text(session, view, dataDigest());
	outcome.path = WholeFile::writeNew(stem, SaveFormat::extension, text, outcome.reason);
	outcome.written = !outcome.path.empty();
	return outcome;
}

int LoadedSave::status() const
{
	switch(fault)
	{
		case Fault::None:
			return 0;
		case Fault::OtherData:
			return 1;
		case Fault::Unreadable:
		case Fault::Damaged:
			break;
	}
	return 2;
}

LoadedSave loadSave(const std::string &path, const std::string &resourcesDir)
{
	std::string text;
	std::string reason;
	if(!WholeFile::read(path, SaveFormat::longestFile, text, reason))
	{
		LoadedSave refused;
		refused.fault = LoadedSave::Fault::Unreadable;
		refused.problem = path + ": " + reason;
		return refused;
	}
	return loadSaveText(std::move(text), path, resourcesDir);
}

LoadedSave loadSaveText(std::string text, const std::string &name, const std::string &resourcesDir)
{
	LoadedSave loaded;
	auto refuse = [&loaded](LoadedSave::Fault fault, const std::string &problem) {
		loaded.fault = fault;
		loaded.problem = problem;
		return std::move(loaded);
	};

	std::string problem;
	std::unique_ptr<Match> match;
	SaveContents contents;
	{
		SaveReader reader(std::move(text), name);
		if(!reader.readHead())
			return refuse(LoadedSave::Fault::Damaged, reader.problem());
		const uint64_t here = dataDigest(resourcesDir);
		if(reader.dataDigest() != here)
			return refuse(LoadedSave::Fault::OtherData, name + ": saved over another data set (data "
				+ Fnv1a::hex(reader.dataDigest()) + ", here " + Fnv1a::hex(here) + ")");
		match = Match::load(reader.seed(), problem, resourcesDir);
		if(!match)
			return refuse(LoadedSave::Fault::OtherData, name + ": " + problem);
		if(!reader.readBody(match->chessSet(), contents))
			return refuse(LoadedSave::Fault::Damaged, reader.problem());
		// The reader and its text go here: everything is read, and the
		// match's records are made next, beside the save's.
	}
	problem = match->restore(contents.match);
	// The records are the match's now.
	contents.match = MatchState();
	if(!problem.empty())
		return refuse(LoadedSave::Fault::Damaged, name + ": " + problem);
	// The hash is the last word on the state: the file may be whole and
	// well formed and still not hold the state it was written from.
	const uint64_t hash = stateHash(*match);
	if(hash != contents.hash)
		return refuse(LoadedSave::Fault::Damaged, name + ": the state hash is " + Fnv1a::hex(hash)
			+ ", the save says " + Fnv1a::hex(contents.hash));

	Match *made = match.get();
	std::unique_ptr<MatchSession> session(new MatchSession(std::move(match)));
	problem = session->restore(std::move(contents.session));
	if(!problem.empty())
		return refuse(LoadedSave::Fault::Damaged, name + ": " + problem);
	loaded.session = std::move(session);
	loaded.match = made;
	loaded.view = contents.view;
	loaded.record = std::move(contents.record);
	return loaded;
}

SaveCheck checkSave(const LoadedSave &save, const std::string &resourcesDir)
{
	SaveCheck check;
	const Match &saved = save.session->match();
	check.step = saved.steps();
	std::string problem;
	std::unique_ptr<Match> match = Match::load(saved.seed(), problem, resourcesDir);
	if(!match)
		return check;

	// The history is a replay's records: the replay's own player applies
	// its orders and compares its hashes.
	std::ostringstream records;
	for(const ReplayRecord &record : save.session->history())
		records << ReplayFormat::line(record) << '\n';
	ReplayReader reader(std::unique_ptr<std::istream>(new std::istringstream(records.str())), "history", saved.seed(),
		0, 0);
	ReplayPlayer player(*match, reader);
	while(player.playing())
		player.advance();
	if(player.state() == ReplayPlayer::State::Differs)
	{
		check.step = player.differingStep();
		return check;
	}
	// Orders given after the last hash and before the save's step come
	// with the last of them; the steps after it are made here.
	while(match->steps() < saved.steps() && !match->over())
		match->step();
	check.matches = player.state() == ReplayPlayer::State::Finished && match->state() == saved.state();
	if(!check.matches)
		check.step = std::min(match->steps(), saved.steps());
	return check;
}
