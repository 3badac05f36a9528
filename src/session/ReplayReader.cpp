/*
 * Turns the text of a replay into checked records, one line at a time. readHead takes the three
 * head lines and must succeed before next, unless the constructor was given the head. next has
 * readLine fetch and split a line, then picks the parsing by its first word. The line number, last
 * step and end flag carry over between calls and travel in a Position. The first fault is kept and
 * blocks further reading until a seek clears it.
 */
#include "session/ReplayReader.h"

#include "foundation/DecimalNumber.h"
#include "session/ReplayFormat.h"
#include "session/SpacedWords.h"

#include <algorithm>
#include <limits>

namespace {
	bool parseHex(const std::string &text, uint64_t &out)
	{
		return ReplayFormat::parseHex(text, out);
	}

	std::string quoted(const std::string &word)
	{
		return ReplayFormat::quoted(word);
	}
}

ReplayReader::ReplayReader(std::unique_ptr<std::istream> in, const std::string &name)
	: in(std::move(in)), fileName(name)
{
}

ReplayReader::ReplayReader(std::unique_ptr<std::istream> in, const std::string &name, uint32_t seed,
	uint64_t dataDigest, int linesBefore)
	: in(std::move(in)), fileName(name), lineNumber(linesBefore), headSeed(seed), headDigest(dataDigest),
	headRead(true)
{
}

bool ReplayReader::fail(const std::string &reason)
{
	return failAt(lineNumber, reason);
}

bool ReplayReader::failAt(int line, const std::string &reason)
{
	if(fault.empty())
		fault = fileName + ":" + std::to_string(line) + ": " + reason;
	return false;
}

size_t ReplayReader::lineLimit(const ChessSet &chessSet)
{
	// An order names a type with at most 71 other characters round it
	// ("2147483647 Black rally NAME" and four numbers of 11 characters), so
	// a data set with a long type name still gets its recordings read back.
	size_t longestName = 0;
	for(const std::unique_ptr<PieceType> &type : chessSet)
		longestName = std::max(longestName, type->name.size());
	// A name of 944 characters still fits the usual 1024; one of 2000 raises the limit to 2080.
	return std::max(longestLine, longestName + 80);
}

bool ReplayReader::readLine(std::vector<std::string> &words, size_t limit)
{
	words.clear();
	// With a fault standing nothing more is consumed, so no record after a bad line gets through.
	if(failed() || !in || !in->rdbuf())
		return false;
	// Straight from the stream's buffer, a character at a time: a long
	// recording or a save's history is read at the speed of its bytes.
	using Traits = std::char_traits<char>;
	std::streambuf &source = *in->rdbuf();
	std::string &line = lineText;
	line.clear();
	Traits::int_type c = source.sbumpc();
	if(Traits::eq_int_type(c, Traits::eof()))
		return false;
	// Counted before the characters are read, so the faults below name this line.
	++lineNumber;
	for( ; !Traits::eq_int_type(c, Traits::eof()) && c != '\n'; c = source.sbumpc())
	{
		// Tested before the append: a line of exactly the limit passes, and one without a break
		// cannot grow the buffer past it.
		if(line.size() == limit)
			return fail("the line is longer than " + std::to_string(limit) + " characters");
		line += Traits::to_char_type(c);
	}
	// Such a line may be only part of a record that still parses: an order ending in 34 and cut
	// after the 3 would read as a valid but different order.
	if(Traits::eq_int_type(c, Traits::eof()))
		return fail("the last line is cut short: it has no line break at its end");

	if(const char *problem = splitSpacedWords(line, words))
		return fail(problem);
	return true;
}

bool ReplayReader::readHead()
{
	std::vector<std::string> words;
	const std::string version = std::to_string(ReplayFormat::version);
	// A head line that is missing is told at the line it should be on.
	if(!readLine(words, longestLine))
		return failed() ? false : failAt(1, "the file is empty: it is no replay");
	if(words.empty() || words[0] != ReplayFormat::magic)
		return fail("no replay: the first line is not \"" + std::string(ReplayFormat::magic) + " " + version + "\"");
	// The magic word matched, so the message can tell a replay of another version from a file that
	// is no replay.
	if(words.size() != 2 || words[1] != version)
		return fail("a replay of another format: the first line is not \"" + std::string(ReplayFormat::magic)
			+ " " + version + "\"");

	uint64_t number = 0;
	if(!readLine(words, longestLine))
		return failed() ? false : failAt(2, "the file ends before its seed line");
	if(words.size() != 2 || words[0] != "seed")
		return fail("the second line is not \"seed S\"");
	if(!parseDecimal(words[1], std::numeric_limits<uint32_t>::max(), number))
		return fail("the seed " + quoted(words[1]) + " is not a whole number from 0 to 4294967295");
	headSeed = static_cast<uint32_t>(number);

	if(!readLine(words, longestLine))
		return failed() ? false : failAt(3, "the file ends before its data line");
	if(words.size() != 2 || words[0] != "data")
		return fail("the third line is not \"data D\"");
	if(!parseHex(words[1], headDigest))
		return fail("the data digest " + quoted(words[1]) + " is not 16 lowercase hex digits");
	headRead = true;
	return true;
}

ReplayReader::Position ReplayReader::position() const
{
	Position here;
	here.lineNumber = lineNumber;
	here.lastStep = lastStep;
	here.endRead = endRead;
	// The stream's buffer is read directly: it alone knows the place.
	if(in && in->rdbuf())
		here.offset = in->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
	return here;
}

bool ReplayReader::seek(const Position &position)
{
	if(!in || !in->rdbuf() || position.offset < 0)
		return false;
	// pubseekpos gives -1 when it fails; comparing with the wanted place catches that before any
	// field changes.
	if(in->rdbuf()->pubseekpos(position.offset, std::ios::in) != std::streampos(position.offset))
		return false;
	in->clear();
	lineNumber = position.lineNumber;
	// Left at 1200, it would make parseStep refuse the records of step 600 when they are read
	// again after going back.
	lastStep = position.lastStep;
	endRead = position.endRead;
	fault.clear();
	return true;
}

bool ReplayReader::parseStep(const std::string &word, int32_t &step)
{
	uint64_t number = 0;
	if(!parseDecimal(word, std::numeric_limits<int32_t>::max(), number))
		return fail("the step " + quoted(word) + " is not a whole number from 0 to 2147483647");
	step = static_cast<int32_t>(number);
	// Equal steps pass, since several records can share one: after 600, another 600 is taken and
	// 599 refused.
	if(step < lastStep)
		return fail("step " + word + " comes after step " + std::to_string(lastStep) + ": steps never go back");
	lastStep = step;
	return true;
}

bool ReplayReader::next(const ChessSet &chessSet, ReplayRecord &record)
{
	// A head that failed keeps its own fault: readLine then stops on it.
	if(!headRead && !failed())
		return fail("the head was not read");
	std::vector<std::string> &words = lineWords;
	if(!readLine(words, lineLimit(chessSet)))
		return false;
	// Tested after readLine, so a file that stops right after its end record gives a plain false
	// without a fault.
	if(endRead)
		return fail("a record after the end record");

	// A caller may pass the same record again; clearing it keeps the last one's order or hash from
	// showing through.
	record = ReplayRecord();
	record.line = lineNumber;
	const std::string &first = words[0];
	if(first == "hash" || first == "end")
	{
		if(words.size() != 3)
			return fail("\"" + first + "\" takes two words: " + (first == "hash" ? "STEP H" : "STEP RESULT"));
		if(!parseStep(words[1], record.step))
			return false;
		if(first == "hash")
		{
			record.kind = ReplayRecord::Kind::Hash;
			if(!parseHex(words[2], record.hash))
				return fail("the hash " + quoted(words[2]) + " is not 16 lowercase hex digits");
			return true;
		}
		record.kind = ReplayRecord::Kind::End;
		if(!ReplayFormat::resultForWord(words[2], record.result))
			return fail("the result " + quoted(words[2]) + " is none of running, white, black and draw");
		endRead = true;
		return true;
	}
	// A word that starts like a number is meant as the step of an order.
	if(first[0] != '-' && (first[0] < '0' || first[0] > '9'))
		return fail("unknown record " + quoted(first));
	// A first word such as -5 also comes here, so parseStep judges it as a step.
	return parseOrder(words, chessSet, record);
}

bool ReplayReader::parseOrder(const std::vector<std::string> &words, const ChessSet &chessSet, ReplayRecord &record)
{
	if(!parseStep(words[0], record.step))
		return false;
	const std::string problem = ReplayFormat::readOrder(words, 1, chessSet, record.order);
	return problem.empty() ? true : fail(problem);
}
