#include "session/ReplayFormat.h"

#include "foundation/DecimalNumber.h"
#include "foundation/Fnv1a.h"

#include <limits>

namespace {
	struct ResultWord {
		MatchResult result;
		const char *word;
	};
	const ResultWord resultWords[] = {
		{MatchResult::Running, "running"},
		{MatchResult::WhiteWins, "white"},
		{MatchResult::BlackWins, "black"},
		{MatchResult::Draw, "draw"},
	};
}

const char *const ReplayFormat::magic = "velmor-replay";

std::string ReplayFormat::head(uint32_t seed, uint64_t dataDigest)
{
	return std::string(magic) + " " + std::to_string(version) + "\nseed " + std::to_string(seed) + "\ndata "
		+ Fnv1a::hex(dataDigest) + "\n";
}

std::string ReplayFormat::line(const ReplayRecord &record)
{
	const std::string step = std::to_string(record.step);
	if(record.kind == ReplayRecord::Kind::Hash)
		return "hash " + step + " " + Fnv1a::hex(record.hash);
	if(record.kind == ReplayRecord::Kind::End)
		return "end " + step + " " + resultWord(record.result);

	// The words follow the order's fields in the order the table of kinds
	// gives them: a rally names its type before its cells.
	const Order &order = record.order;
	std::string text = step + " " + sideWord(order.side) + " " + kindWord(order.kind);
	if(order.hasType())
		text += " " + order.typeName;
	if(order.carries(Order::Keep))
		text += order.keep ? " keep" : " only";
	if(order.hasCells())
		for(int32_t value : {order.cells.left, order.cells.top, order.cells.width, order.cells.height})
			text += " " + std::to_string(value);
	else if(order.carries(Order::OrClears))
		text += " none";
	if(order.hasGroup())
		text += " " + std::to_string(order.group);
	return text;
}

const char *ReplayFormat::kindWord(Order::Kind kind)
{
	return Order::info(kind).word;
}

bool ReplayFormat::kindForWord(const std::string &word, Order::Kind &kind)
{
	for(size_t i = 0; i < Order::kindCount; ++i)
		if(word == Order::info(static_cast<Order::Kind>(i)).word)
		{
			kind = static_cast<Order::Kind>(i);
			return true;
		}
	return false;
}

const char *ReplayFormat::sideWord(Side side)
{
	return sideName(side);
}

bool ReplayFormat::sideForWord(const std::string &word, Side &side)
{
	if(word != "White" && word != "Black")
		return false;
	side = word == "White" ? Side::White : Side::Black;
	return true;
}

const char *ReplayFormat::resultWord(MatchResult result)
{
	for(const ResultWord &entry : resultWords)
		if(entry.result == result)
			return entry.word;
	return "?";
}

bool ReplayFormat::resultForWord(const std::string &word, MatchResult &result)
{
	for(const ResultWord &entry : resultWords)
		if(word == entry.word)
		{
			result = entry.result;
			return true;
		}
	return false;
}

bool ReplayFormat::parseInt32(const std::string &text, int32_t &out)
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

bool ReplayFormat::parseHex(const std::string &text, uint64_t &out)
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

std::string ReplayFormat::quoted(const std::string &word)
{
	const size_t shown = 40;
	std::string text = "\"";
	for(size_t i = 0; i < word.size() && i < shown; ++i)
		text += word[i] >= ' ' && word[i] < 127 ? word[i] : '?';
	return text + (word.size() > shown ? "...\"" : "\"");
}

std::string ReplayFormat::readOrder(const std::vector<std::string> &words, size_t first, const ChessSet &chessSet,
	Order &order)
{
	// Read as a replay's line, the step before the side: word(1) is the
	// side, word(2) the kind, and size the words of such a line.
	const size_t size = words.size() + 1 - first;
	auto word = [&words, first](size_t k) -> const std::string & { return words[first - 1 + k]; };
	if(size < 3)
		return "an order needs at least a step, a side and a kind";
	if(!sideForWord(word(1), order.side))
		return "the side " + quoted(word(1)) + " is neither White nor Black";
	if(!kindForWord(word(2), order.kind))
		return "unknown order " + quoted(word(2));

	// The words each field takes, in the order the table of kinds gives
	// them. A kind that may clear instead of giving cells says which by its
	// length.
	const size_t before = 3 + (order.carries(Order::TypeName) ? 1 : 0) + (order.carries(Order::Keep) ? 1 : 0);
	const size_t after = order.carries(Order::Group) ? 1 : 0;
	if(order.carries(Order::OrClears))
	{
		order.clears = size == before + 1 + after && word(before) == "none";
		if(size != before + 4 + after && !order.clears)
			return "\"" + word(2) + "\" takes a type's name and then X Y W H, or none";
	}
	const size_t expected = before + (order.hasCells() ? 4 : order.carries(Order::OrClears) ? 1 : 0) + after;
	if(size != expected)
		return "\"" + word(2) + "\" takes " + std::to_string(expected - 3) + " word" + (expected == 4 ? "" : "s")
			+ " after it, not " + std::to_string(size - 3);
	if(order.hasCells())
	{
		int32_t *fields[] = {&order.cells.left, &order.cells.top, &order.cells.width, &order.cells.height};
		const size_t cells = before;
		for(size_t i = 0; i < 4; ++i)
			if(!parseInt32(word(cells + i), *fields[i]))
				return "the number " + quoted(word(cells + i)) + " is not a whole number from -2147483648 to "
					"2147483647";
	}
	if(order.hasGroup())
	{
		uint64_t number = 0;
		const std::string &group = word(size - 1);
		if(!parseDecimal(group, Order::lastGroup, number) || number < uint64_t(Order::firstGroup))
			return "the group " + quoted(group) + " is not a whole number from " + std::to_string(Order::firstGroup)
				+ " to " + std::to_string(Order::lastGroup);
		order.group = static_cast<int32_t>(number);
	}
	if(!order.hasType())
		return "";
	// A type's picture in the panel selects by the name its Button gives,
	// which a renamed type lacks: the order still clears the side's
	// selection, so any single word is taken. The other orders of a type
	// change nothing without one, and are not recorded for a name the data
	// set lacks.
	order.typeName = word(3);
	if(!order.carries(Order::Keep))
	{
		bool known = false;
		for(const std::unique_ptr<PieceType> &type : chessSet)
			known = known || type->name == order.typeName;
		if(!known)
			return "no piece type is named " + quoted(order.typeName);
	}
	if(order.carries(Order::Keep))
	{
		if(word(4) != "keep" && word(4) != "only")
			return "select_type ends with keep or only, not " + quoted(word(4));
		order.keep = word(4) == "keep";
	}
	return "";
}
