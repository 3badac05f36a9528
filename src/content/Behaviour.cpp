/*
 * Reads the behaviour list and turns each file it names into a Behaviour of weighted factors.
 * loadBehaviours takes the list word by word and hands each path to readBehaviour, which reads a
 * name and then pairs of key and weight. Faults go to the report, and loading carries on with what
 * could be read.
 */
#include "content/Behaviour.h"

#include "foundation/Log.h"
#include "content/DataFile.h"

namespace {
	// Indexed by FactorKind's value, so the order here must match the enum: "own_value" at 3 is
	// FactorKind::OwnValue.
	const char *const keys[] = {
		"enemy_cover", "enemy_value", "friend_cover", "own_value", "destination_distance"
	};
	using Severity = ContentIssue::Severity;
}

FactorKind factorKindForKey(const std::string &key, bool *known)
{
	for(int32_t i = 0; i < 5; ++i)
		if(key == keys[i])
		{
			if(known)
				*known = true;
			return static_cast<FactorKind>(i);
		}
	if(known)
		*known = false;
	return FactorKind::EnemyCover;
}

const char *factorKey(FactorKind kind)
{
	int32_t i = static_cast<int32_t>(kind);
	return (i >= 0 && i < 5) ? keys[i] : "?";
}

std::unique_ptr<BehaviourList> loadBehaviours(ContentReport *report, const std::string &resourcesDir)
{
	Log::info("Loading behaviours");
	std::unique_ptr<BehaviourList> list(new BehaviourList);

	const std::string behaviourDir = relocateResource(ResourcePaths::aiDir, resourcesDir);
	DataFile file(relocateResource(ResourcePaths::behaviourListFile, resourcesDir), report,
		"cannot open the behaviour list; the game loads no behaviours");
	std::string word;
	while(file.words().word(word))
	{
		Log::info("Loading behaviour: ");
		Log::append(word);
		// A file that cannot be opened still adds an empty behaviour, so places in the list match
		// the list file's words.
		list->emplace_back(readBehaviour(behaviourDir + word, report));
	}
	return list;
}

std::unique_ptr<Behaviour> readBehaviour(const std::string &path, ContentReport *report)
{
	std::unique_ptr<Behaviour> behaviour(new Behaviour);
	DataFile file(path, report, "cannot open this behaviour file; the game uses an empty behaviour without a name");
	file.readName(behaviour->name, "Name: ", "the file is empty: the behaviour has no name and no factors");

	WordReader &words = file.words();
	std::string key;
	int32_t weight = 0;
	while(words.word(key))
	{
		int keyLine = words.line();
		if(!words.number(weight))
		{
			if(words.atEnd())
				file.note(keyLine, Severity::Error, "key \"" + key + "\" has no weight; the game drops it");
			else
				file.note(words.line(), Severity::Error, "weight " + words.numberFault()
					+ "; the game drops this factor and every line after it");
			// The reader gives no more words after a failed number, so the factors read so far are
			// all the behaviour gets.
			break;
		}
		bool known = false;
		FactorKind kind = factorKindForKey(key, &known);
		if(!known)
			file.note(keyLine, Severity::Warning, "unknown key \"" + key + "\"; the game counts it as enemy_cover");
		// An unknown key is kept too: "foo 3" adds an enemy_cover factor of weight 3.
		behaviour->factors.push_back(BehaviourFactor{kind, weight});
	}
	return behaviour;
}
