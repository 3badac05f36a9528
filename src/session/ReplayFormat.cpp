#include "session/ReplayFormat.h"

#include "foundation/Fnv1a.h"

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
		{Order::Kind::GroupSet, "group_set"},
		{Order::Kind::GroupSelect, "group_select"},
		{Order::Kind::Rally, "rally"},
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

	// A rally names its type before its cells.
	const Order &order = record.order;
	std::string text = step + " " + sideWord(order.side) + " " + kindWord(order.kind);
	if(order.hasType())
		text += " " + order.typeName;
	if(order.kind == Order::Kind::SelectType)
		text += order.keep ? " keep" : " only";
	if(order.hasCells())
		for(int32_t value : {order.cells.left, order.cells.top, order.cells.width, order.cells.height})
			text += " " + std::to_string(value);
	if(order.kind == Order::Kind::Rally && order.clears)
		text += " none";
	if(order.hasGroup())
		text += " " + std::to_string(order.group);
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
