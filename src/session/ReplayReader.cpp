#include "session/ReplayReader.h"

#include "foundation/DecimalNumber.h"
#include "session/ReplayFormat.h"

#include <algorithm>
#include <limits>

namespace {
	bool parseInt32(const std::string &text, int32_t &out)
	{
		const bool negative = !text.empty() && text[0] == '-';
		uint64_t magnitude = 0;
		const uint64_t highest = negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
			: std::numeric_limits<int32_t>::max();
		if(!parseDecimal(negative ? text.substr(1) : text, highest, magnitude))
			return false;
		out = static_cast<int32_t>(negative ? -int64_t(magnitude) : int64_t(magnitude));
		return true;
	}

	// Sixteen lowercase hex digits, as the writer gives them.
	bool parseHex(const std::string &text, uint64_t &out)
	{
		if(text.size() != 16)
			return false;
		uint64_t value = 0;
		for(char c : text)
		{
			int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
			if(digit < 0)
				return false;
			value = value << 4 | static_cast<uint64_t>(digit);
		}
		out = value;
		return true;
	}

	// A word of outside input, quoted for a message and cut short, with
	// anything unprintable shown as a question mark.
	std::string quoted(const std::string &word)
	{
		const size_t shown = 40;
		std::string text = "\"";
		for(size_t i = 0; i < word.size() && i < shown; ++i)
			text += word[i] >= ' ' && word[i] < 127 ? word[i] : '?';
		return text + (word.size() > shown ? "...\"" : "\"");
	}
}

ReplayReader::ReplayReader(std::unique_ptr<std::istream> in, const std::string &name)
	: in(std::move(in)), fileName(name)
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
	return std::max(longestLine, longestName + 80);
}

bool ReplayReader::readLine(std::vector<std::string> &words, size_t limit)
{
	words.clear();
	if(failed() || !in)
		return false;
	std::string line;
	int c = in->get();
	if(c == EOF)
		return false;
	++lineNumber;
	for( ; c != EOF && c != '\n'; c = in->get())
	{
		if(line.size() == limit)
			return fail("the line is longer than " + std::to_string(limit) + " characters");
		line += static_cast<char>(c);
	}
	if(c == EOF)
		return fail("the last line is cut short: it has no line break at its end");

	size_t start = 0;
	for(size_t i = 0; i <= line.size(); ++i)
		if(i == line.size() || line[i] == ' ')
		{
			if(i == start)
				return fail(line.empty() ? "an empty line" : "words are separated by single spaces, with none at "
					"the start or the end of a line");
			words.push_back(line.substr(start, i - start));
			start = i + 1;
		}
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

bool ReplayReader::parseStep(const std::string &word, int32_t &step)
{
	uint64_t number = 0;
	if(!parseDecimal(word, std::numeric_limits<int32_t>::max(), number))
		return fail("the step " + quoted(word) + " is not a whole number from 0 to 2147483647");
	step = static_cast<int32_t>(number);
	if(step < lastStep)
		return fail("step " + word + " comes after step " + std::to_string(lastStep) + ": steps never go back");
	lastStep = step;
	return true;
}

bool ReplayReader::next(const ChessSet &chessSet, ReplayRecord &record)
{
	if(!headRead && !failed())
		return fail("the head was not read");
	std::vector<std::string> words;
	if(!readLine(words, lineLimit(chessSet)))
		return false;
	if(endRead)
		return fail("a record after the end record");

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
	return parseOrder(words, chessSet, record);
}

bool ReplayReader::parseOrder(const std::vector<std::string> &words, const ChessSet &chessSet, ReplayRecord &record)
{
	if(!parseStep(words[0], record.step))
		return false;
	if(words.size() < 3)
		return fail("an order needs at least a step, a side and a kind");
	Order &order = record.order;
	if(!ReplayFormat::sideForWord(words[1], order.side))
		return fail("the side " + quoted(words[1]) + " is neither White nor Black");
	if(!ReplayFormat::kindForWord(words[2], order.kind))
		return fail("unknown order " + quoted(words[2]));

	// A rally sets cells or clears them: which, its length tells.
	if(order.kind == Order::Kind::Rally)
	{
		order.clears = words.size() == 5 && words[4] == "none";
		if(words.size() != 8 && !order.clears)
			return fail("\"rally\" takes a type's name and then X Y W H, or none");
	}
	const size_t expected = order.kind == Order::Kind::Rally ? words.size() : order.hasCells() ? 7
		: order.kind == Order::Kind::SelectType ? 5 : order.hasType() || order.hasGroup() ? 4 : 3;
	if(words.size() != expected)
		return fail("\"" + words[2] + "\" takes " + std::to_string(expected - 3) + " word"
			+ (expected == 4 ? "" : "s") + " after it, not " + std::to_string(words.size() - 3));
	if(order.hasCells())
	{
		int32_t *fields[] = {&order.cells.left, &order.cells.top, &order.cells.width, &order.cells.height};
		const size_t first = words.size() - 4;
		for(size_t i = 0; i < 4; ++i)
			if(!parseInt32(words[first + i], *fields[i]))
				return fail("the number " + quoted(words[first + i]) + " is not a whole number from -2147483648 to "
					"2147483647");
	}
	if(order.hasGroup())
	{
		uint64_t number = 0;
		if(!parseDecimal(words[3], Order::lastGroup, number) || number < uint64_t(Order::firstGroup))
			return fail("the group " + quoted(words[3]) + " is not a whole number from "
				+ std::to_string(Order::firstGroup) + " to " + std::to_string(Order::lastGroup));
		order.group = static_cast<int32_t>(number);
		return true;
	}
	if(!order.hasType())
		return true;
	// A type's picture in the panel selects by the name its Button gives,
	// which a renamed type lacks: the order still clears the side's
	// selection, so any single word is taken. The other orders of a type
	// change nothing without one, and are not recorded for a name the data
	// set lacks.
	order.typeName = words[3];
	if(order.kind != Order::Kind::SelectType)
	{
		bool known = false;
		for(const std::unique_ptr<PieceType> &type : chessSet)
			known = known || type->name == order.typeName;
		if(!known)
			return fail("no piece type is named " + quoted(order.typeName));
	}
	if(order.kind == Order::Kind::SelectType)
	{
		if(words[4] != "keep" && words[4] != "only")
			return fail("select_type ends with keep or only, not " + quoted(words[4]));
		order.keep = words[4] == "keep";
	}
	return true;
}
