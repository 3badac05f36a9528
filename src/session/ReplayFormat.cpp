#include "session/ReplayFormat.h"

#include "foundation/DecimalNumber.h"
#include "foundation/Fnv1a.h"

#include <limits>

namespace {
	struct KindWord {
		Order::Kind kind;
		const char *word;
	};
	// "order" is what the player calls sending pieces somewhere.
	const KindWord kindWords[] = {
		{Order::Kind::Select, "select"},
		{Order::Kind::Send, "order"},
		{Order::Kind::SelectType, "select_type"},
		{Order::Kind::StepBehaviour, "behaviour"},
		{Order::Kind::BuySpeed, "speed"},
		{Order::Kind::BuyBlock, "block"},
		{Order::Kind::SellPawns, "sell"},
		{Order::Kind::SelectOwn, "select_own"},
	};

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

	const Order &order = record.order;
	std::string text = step + " " + sideWord(order.side) + " " + kindWord(order.kind);
	if(order.hasCells())
		for(int32_t value : {order.cells.left, order.cells.top, order.cells.width, order.cells.height})
			text += " " + std::to_string(value);
	else if(order.hasType())
		text += " " + order.typeName;
	if(order.kind == Order::Kind::SelectType)
		text += order.keep ? " keep" : " only";
	return text;
}

const char *ReplayFormat::kindWord(Order::Kind kind)
{
	for(const KindWord &entry : kindWords)
		if(entry.kind == kind)
			return entry.word;
	return "?";
}

bool ReplayFormat::kindForWord(const std::string &word, Order::Kind &kind)
{
	for(const KindWord &entry : kindWords)
		if(word == entry.word)
		{
			kind = entry.kind;
			return true;
		}
	return false;
}

const char *ReplayFormat::sideWord(Side side)
{
	return side == Side::White ? "White" : "Black";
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
	if(words.size() < first + 2)
		return "an order needs at least a step, a side and a kind";
	if(!sideForWord(words[first], order.side))
		return "the side " + quoted(words[first]) + " is neither White nor Black";
	const std::string &kind = words[first + 1];
	if(!kindForWord(kind, order.kind))
		return "unknown order " + quoted(kind);

	// The words after the kind.
	const size_t expected = order.hasCells() ? 4 : order.kind == Order::Kind::SelectType ? 2
		: order.hasType() ? 1 : 0;
	const size_t given = words.size() - first - 2;
	if(given != expected)
		return "\"" + kind + "\" takes " + std::to_string(expected) + " word" + (expected == 1 ? "" : "s")
			+ " after it, not " + std::to_string(given);
	const size_t at = first + 2;
	if(order.hasCells())
	{
		int32_t *fields[] = {&order.cells.left, &order.cells.top, &order.cells.width, &order.cells.height};
		for(size_t i = 0; i < 4; ++i)
			if(!parseInt32(words[at + i], *fields[i]))
				return "the number " + quoted(words[at + i]) + " is not a whole number from -2147483648 to "
					"2147483647";
		return "";
	}
	// A type's picture in the panel selects by the name its Button gives,
	// which a renamed type lacks: the order still clears the side's
	// selection, so any single word is taken. The other orders of a type
	// change nothing without one, and are not recorded for a name the data
	// set lacks.
	if(order.hasType())
		order.typeName = words[at];
	if(order.hasType() && order.kind != Order::Kind::SelectType)
	{
		bool known = false;
		for(const std::unique_ptr<PieceType> &type : chessSet)
			known = known || type->name == order.typeName;
		if(!known)
			return "no piece type is named " + quoted(order.typeName);
	}
	if(order.kind == Order::Kind::SelectType)
	{
		if(words[at + 1] != "keep" && words[at + 1] != "only")
			return "select_type ends with keep or only, not " + quoted(words[at + 1]);
		order.keep = words[at + 1] == "keep";
	}
	return "";
}
