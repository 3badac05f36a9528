/*
 * Keeps one rejoin token on disk as a short text file, reads it back strictly and draws new ones.
 * Reader and writer share the file name and the first line, so a change to the layout has to be
 * made on both sides. Zero means no token throughout: parsing refuses it and drawing repeats until
 * it has another value.
 */
#include "net/RejoinToken.h"

#include "foundation/Fnv1a.h"
#include "foundation/GameFolders.h"
#include "foundation/Log.h"
#include "foundation/WholeFile.h"

#include <random>
#include <sstream>

namespace {
	const char *const fileName = "rejoin.velmor-token";
	const char *const firstLine = "velmor-rejoin-token 1";
	// Three short lines and an address: anything longer is no token file.
	const size_t longestFile = 1024;

	bool parseHex(const std::string &text, uint64_t &value)
	{
		if(text.size() != 16)
			return false;
		value = 0;
		for(char c : text)
		{
			const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
			if(digit < 0)
				return false;
			// Sixteen digits of four bits fill the 64 bits exactly, so no digit is shifted out.
			value = value << 4 | static_cast<uint64_t>(digit);
		}
		return value != 0;
	}
}

std::string RejoinToken::path(const std::string &folder)
{
	return folder + fileName;
}

uint64_t RejoinToken::read(const std::string &folder, const std::string &address)
{
	const std::string file = path(folder);
	std::string text, reason;
	if(!WholeFile::read(file, longestFile, text, reason))
		return 0;
	std::istringstream in(text);
	std::string head, hostWord, host, tokenWord, tokenText, rest;
	std::getline(in, head);
	in >> hostWord >> host >> tokenWord >> tokenText;
	uint64_t token = 0;
	// The last extraction has to fail: one more word after the token makes the whole file invalid.
	if(head != firstLine || hostWord != "host" || tokenWord != "token" || !parseHex(tokenText, token)
		|| (in >> rest))
	{
		Log::warning(file + ": no rejoin token of this game; none is shown");
		return 0;
	}
	// Addresses are compared as text, and a sound file for another host gives 0 without a warning.
	return host == address ? token : 0;
}

bool RejoinToken::write(const std::string &folder, const std::string &address, uint64_t token)
{
	std::string reason;
	if((!folder.empty() && !GameFolders::makeFolders(folder))
		|| !WholeFile::write(path(folder), std::string(firstLine) + "\nhost " + address + "\ntoken "
			+ Fnv1a::hex(token) + "\n", reason))
	{
		Log::warning("Cannot keep the rejoin token in " + path(folder) + (reason.empty() ? "" : ": " + reason));
		return false;
	}
	return true;
}

uint64_t RejoinToken::draw()
{
	std::random_device source;
	uint64_t token = 0;
	while(token == 0)
		token = uint64_t(source()) << 32 | source();
	return token;
}
