#include "session/SaveFormat.h"

#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/PlayingTime.h"
#include "match/StateHash.h"
#include "session/ReplayFormat.h"

#include <charconv>
#include <cstdio>

namespace {
	// The text under way, written with as few copies as the numbers of
	// 100,000 records allow.
	class Text {
	public:
		Text &word(const char *text)
		{
			all += text;
			return *this;
		}
		Text &word(const std::string &text)
		{
			all += text;
			return *this;
		}
		Text &number(int64_t value)
		{
			char digits[24];
			const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), value);
			all.append(digits, end.ptr);
			return *this;
		}
		Text &space()
		{
			all += ' ';
			return *this;
		}
		// A key and its numbers on a line of their own.
		void line(const char *key, std::initializer_list<int64_t> values)
		{
			word(key);
			for(int64_t value : values)
				space().number(value);
			end();
		}
		void end()
		{
			all += '\n';
		}

		std::string all;
	};

	void writeRandom(Text &out, const Random::State &state)
	{
		out.word("random ").number(state.rear);
		for(int32_t word : state.words)
			out.space().number(word);
		out.end();
	}

	// An order's words from its side on, as a replay writes them.
	std::string orderWords(const Order &order)
	{
		ReplayRecord record;
		record.order = order;
		const std::string line = ReplayFormat::line(record);
		return line.substr(line.find(' ') + 1);
	}

	const char *commanderRole(size_t hand)
	{
		return hand == 0 ? "white" : hand == 1 ? "black" : "opponent";
	}

	void writeCommander(Text &out, const char *role, const Commander::State &state)
	{
		out.word("commander ").word(role).space().word(ReplayFormat::sideWord(state.side)).space()
			.word(strengthName(state.strength));
		for(int64_t value : {int64_t(state.nextStep), int64_t(state.markerSlot), int64_t(state.markerType),
				int64_t(state.wiped), int64_t(state.lastSale), int64_t(state.lastStrike), int64_t(state.lastGuard),
				int64_t(state.lastDefence), int64_t(state.nextType)})
			out.space().number(value);
		out.end();
		writeRandom(out, state.whiteRandom);
		writeRandom(out, state.blackRandom);
		if(state.hasFollowUp)
			out.word("followup ").word(orderWords(state.followUp)).end();
		else
			out.word("followup none").end();
	}

	std::string floatWord(float value)
	{
		// Nine digits give back the very float.
		char text[32];
		std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
		return text;
	}
}

const char *const SaveFormat::magic = "velmor-save";

int64_t SaveFormat::playingMilliseconds(const SaveView &view, int32_t steps)
{
	return view.playingMilliseconds >= 0 ? view.playingMilliseconds : int64_t(steps) * 1000 / PlayingTime::stepsPerSecond;
}

const char *SaveFormat::seatWord(MatchSession::Seat seat)
{
	switch(seat)
	{
		case MatchSession::Seat::Player:
			return "player";
		case MatchSession::Seat::Commander:
			return "commander";
		case MatchSession::Seat::Remote:
			return "remote";
		case MatchSession::Seat::Nobody:
			break;
	}
	return "nobody";
}

bool SaveFormat::seatForWord(const std::string &word, MatchSession::Seat &seat)
{
	for(MatchSession::Seat each : {MatchSession::Seat::Nobody, MatchSession::Seat::Player,
			MatchSession::Seat::Commander, MatchSession::Seat::Remote})
		if(word == seatWord(each))
		{
			seat = each;
			return true;
		}
	return false;
}

std::string SaveFormat::text(const MatchSession &session, const SaveView &view, uint64_t dataDigest)
{
	const Match &match = session.match();
	return text(match.state(), session.state(), stateHash(match), view, dataDigest);
}

std::string SaveFormat::text(const MatchState &state, const MatchSession::State &hands, uint64_t hash,
	const SaveView &view, uint64_t dataDigest)
{
	Text out;
	out.all.reserve(4096 + state.pieces.size() * 40 + hands.history.size() * 32);

	out.word(magic).space().number(version).end();
	out.word("data ").word(Fnv1a::hex(dataDigest)).end();
	out.line("seed", {state.seed});
	out.line("step", {state.steps});
	out.word("result ").word(ReplayFormat::resultWord(state.result)).end();
	out.line("money", {state.money[0], state.money[1]});
	out.line("lost", {state.lost[0], state.lost[1]});
	out.line("counted", {state.counted[0], state.counted[1]});
	out.line("kings", {state.kings[0], state.kings[1]});
	writeRandom(out, state.random);
	for(Side side : {Side::White, Side::Black})
		for(const SettingsRecord &settings : state.settings[static_cast<size_t>(side)])
		{
			out.word("settings ").word(ReplayFormat::sideWord(side));
			out.space().number(settings.energyRate).space().number(settings.behaviour).space()
				.number(settings.blockChance).space().number(settings.rallies);
			for(int32_t value : {settings.rally.left, settings.rally.top, settings.rally.width, settings.rally.height})
				out.space().number(value);
			out.end();
		}

	out.line("pieces", {int64_t(state.pieces.size())});
	for(const PieceRecord &piece : state.pieces)
	{
		out.number(piece.slot).space().number(piece.type).space().number(static_cast<int32_t>(piece.side)).space()
			.number(piece.x).space().number(piece.y).space().number(piece.energy).space().number(piece.dead).space()
			.number(piece.selected).space().number(piece.groups);
		for(int32_t value : {piece.destination.left, piece.destination.top, piece.destination.width,
				piece.destination.height})
			out.space().number(value);
		out.end();
	}
	out.word("free ").number(int64_t(state.freeSlots.size()));
	for(int32_t slot : state.freeSlots)
		out.space().number(slot);
	out.end();

	out.word("player ").word(ReplayFormat::sideWord(hands.player)).end();
	out.word("seats ").word(seatWord(hands.seats[0])).space().word(seatWord(hands.seats[1])).end();
	for(size_t k = 0; k < hands.hands.size(); ++k)
		if(hands.hands[k])
			writeCommander(out, commanderRole(k), *hands.hands[k]);
	if(hands.opponent)
		writeCommander(out, commanderRole(2), *hands.opponent);
	out.line("due", {int64_t(hands.waiting.size())});
	for(const MatchSession::Scheduled &due : hands.waiting)
		out.number(due.step).space().word(orderWords(due.order)).end();

	out.word("view ").number(view.zoom).space().word(floatWord(view.x)).space().word(floatWord(view.y)).space()
		.word(view.helpShown ? "help" : "nohelp").end();
	out.word("clock ").number(playingMilliseconds(view, state.steps)).space()
		.word(view.paused ? "paused" : "running").end();

	out.line("history", {int64_t(hands.history.size())});
	for(const ReplayRecord &record : hands.history)
		out.word(ReplayFormat::line(record)).end();
	out.word("hash ").number(state.steps).space().word(Fnv1a::hex(hash)).end();

	Fnv1a checksum;
	checksum.addBytes(out.all.data(), out.all.size());
	out.word("checksum ").word(Fnv1a::hex(checksum.value())).end();
	return out.all;
}
