#include "content/DataDigest.h"

#include "content/WordReader.h"
#include "foundation/Fnv1a.h"

#include <fstream>
#include <vector>

namespace {
	const uint64_t unreadable = ~0ull;

	// Adds one file, given by the game's path: its name under Resources/,
	// then its bytes in pieces, so that a large file costs no more memory
	// than a small one.
	void addFile(Fnv1a &hash, const std::string &gamePath, const std::string &resourcesDir)
	{
		const std::string name = gamePath.substr(ResourcePaths::resourcesDir.size());
		hash.addBytes(name.data(), name.size());
		hash.addBytes("", 1);
		std::ifstream in(relocateResource(gamePath, resourcesDir), std::ios::binary);
		if(!in.is_open())
		{
			hash.addUint64(unreadable);
			return;
		}
		std::vector<char> buffer(1 << 16);
		uint64_t count = 0;
		while(in)
		{
			in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
			const size_t got = static_cast<size_t>(in.gcount());
			if(!got)
				break;
			hash.addBytes(buffer.data(), got);
			count += got;
		}
		hash.addUint64(count);
	}

	// A list file and each file its words name, in the order the loaders
	// read them: every word of a list names one file.
	void addList(Fnv1a &hash, const std::string &listFile, const std::string &folder,
		const std::string &resourcesDir)
	{
		addFile(hash, listFile, resourcesDir);
		std::ifstream list(relocateResource(listFile, resourcesDir));
		WordReader words(list);
		std::string word;
		while(words.word(word))
			addFile(hash, folder + word, resourcesDir);
	}
}

uint64_t dataDigest(const std::string &resourcesDir)
{
	Fnv1a hash;
	// The match reads the behaviours first, then the chess set.
	addList(hash, ResourcePaths::behaviourListFile, ResourcePaths::aiDir, resourcesDir);
	addList(hash, ResourcePaths::pieceListFile, ResourcePaths::piecesDir, resourcesDir);
	return hash.value();
}
