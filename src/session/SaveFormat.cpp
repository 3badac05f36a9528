/*
 * Turns a match, its session and the window's view into the text of a save. One string grows as
 * the lines are taken in SaveFields' order, each written by its own case, and runs of plain
 * numbers go through the table's getters. The order matters: the checksum at the end is taken over
 * everything written before it. Seats are turned into words and back here too, from one set of
 * words. Nothing goes to disk; the caller gets the string.
 */
#include "session/SaveFormat.h"

#include "foundation/Fnv1a.h"
#include "match/Match.h"
#include "match/PlayingTime.h"
#include "match/StateHash.h"
#include "session/ReplayFormat.h"
#include "session/SaveFields.h"

#include <charconv>
#include <cstdio>
#include <vector>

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
			// The longest 64-bit number has 20 characters with its sign, so 24 are enough and the
			// result needs no error check. to_chars writes no terminator, hence the append up to
			// end.ptr.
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

		// Open to the functions below: writeNumbers looks at its last character, and the checksum
		// is taken over its bytes.
		std::string all;
	};

	void writeRandom(Text &out, const Random::State &state)
	{
		out.word(SaveFields::key(SaveFields::Line::Random)).space().number(state.rear);
		for(int32_t word : state.words)
			out.space().number(word);
		out.end();
	}

	// An order's words from its side on, as a replay writes them.
	std::string orderWords(const Order &order)
	{
		// Only the order is filled in. The line's first word is cut off with the space after it,
		// because a due line puts its own step there and a follow-up has none.
		ReplayRecord record;
		record.order = order;
		const std::string line = ReplayFormat::line(record);
		return line.substr(line.find(' ') + 1);
	}

	const char *commanderRole(size_t hand)
	{
		return hand == 0 ? "white" : hand == 1 ? "black" : "opponent";
	}

	// The record's numbers as the table lists them, a space before each
	// but the first of a line that starts with a number.
	template<class Record>
	void writeNumbers(Text &out, const std::vector<SaveFields::Number<Record>> &numbers, const Record &record)
	{
		for(const SaveFields::Number<Record> &number : numbers)
		{
			// After the word "step" the last character is a letter, so a space goes in; a piece
			// record starts right after a line break and gets none. The empty check comes first
			// because back() on an empty string is undefined.
			if(!out.all.empty() && out.all.back() != '\n')
				out.space();
			out.number(number.get(record));
		}
	}

	// A commander takes four lines: its own, two random lines and its follow-up. Both random lines
	// start with the same key, so only their order, White's then Black's, tells them apart. A
	// missing follow-up is still written, as "none", which keeps the count at four.
	void writeCommander(Text &out, const char *role, const Commander::State &state)
	{
		out.word(SaveFields::key(SaveFields::Line::Commanders)).space().word(role).space()
			.word(ReplayFormat::sideWord(state.side)).space().word(strengthName(state.strength));
		writeNumbers(out, SaveFields::commanderNumbers(), state);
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
		// Printf-style arguments pass a float as a double; the cast only makes that plain.
		std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
		return text;
	}
}

const char *const SaveFormat::magic = "velmor-save";

int64_t SaveFormat::playingMilliseconds(const SaveView &view, int32_t steps)
{
	// The step count is widened before it is multiplied, as 32 bits would overflow past 2,147,483
	// steps. The division rounds down: at 60 steps a second, 100 steps give 1666 milliseconds.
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

// Compares against seatWord itself, so the words are spelled in one place. An unknown word returns
// false and leaves the seat as it was. A new seat must be added to this list to be found.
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

// The state and its hash are taken from the same match in one call, so they agree. Without a
// carried record a null pointer goes on, and the graphs' lines are left out.
std::string SaveFormat::text(const MatchSession &session, const SaveView &view, uint64_t dataDigest)
{
	const Match &match = session.match();
	const MatchStats *record = session.carriedRecord();
	return text(match.state(), session.state(), stateHash(match), view, dataDigest,
		record ? &record->samples() : nullptr);
}

std::string SaveFormat::text(const MatchState &state, const MatchSession::State &hands, uint64_t hash,
	const SaveView &view, uint64_t dataDigest, const std::vector<StatsSample> *record)
{
	using Line = SaveFields::Line;
	Text out;
	// An estimate that spares the string from growing again and again; a longer text still fits.
	// 100,000 pieces alone ask for 4,000,000 bytes.
	out.all.reserve(4096 + state.pieces.size() * 40 + hands.history.size() * 32 + (record ? record->size() * 80 : 0));
	for(Line line : SaveFields::order())
	{
		const char *key = SaveFields::key(line);
		switch(line)
		{
			case Line::Format:
				out.word(magic).space().number(version).end();
				break;
			case Line::Data:
				out.word(key).space().word(Fnv1a::hex(dataDigest)).end();
				break;
			case Line::Seed:
				out.line(key, {state.seed});
				break;
			case Line::Step:
			case Line::Money:
			case Line::Lost:
			case Line::Counted:
			case Line::Kings:
				out.word(key);
				writeNumbers(out, SaveFields::matchNumbers(line), state);
				out.end();
				break;
			case Line::Result:
				out.word(key).space().word(ReplayFormat::resultWord(state.result)).end();
				break;
			case Line::Random:
				writeRandom(out, state.random);
				break;
			case Line::Settings:
				// No index is written, so a settings record is known only by its side and its
				// place among that side's lines.
				for(Side side : {Side::White, Side::Black})
					for(const SettingsRecord &settings : state.settings[static_cast<size_t>(side)])
					{
						out.word(key).space().word(ReplayFormat::sideWord(side));
						writeNumbers(out, SaveFields::settingsNumbers(), settings);
						out.end();
					}
				break;
			case Line::Pieces:
				// The count goes ahead of the records to say how many lines follow. The cast is
				// needed because a size_t in braces would be a narrowing conversion, which the
				// language refuses.
				out.line(key, {int64_t(state.pieces.size())});
				for(const PieceRecord &piece : state.pieces)
				{
					writeNumbers(out, SaveFields::pieceNumbers(), piece);
					out.end();
				}
				break;
			case Line::Free:
				// The slots keep the list's own order, unsorted. An empty list gives "free 0".
				out.word(key).space().number(int64_t(state.freeSlots.size()));
				for(int32_t slot : state.freeSlots)
					out.space().number(slot);
				out.end();
				break;
			case Line::Player:
				out.word(key).space().word(ReplayFormat::sideWord(hands.player)).end();
				break;
			case Line::Seats:
				out.word(key).space().word(seatWord(hands.seats[0])).space().word(seatWord(hands.seats[1])).end();
				break;
			case Line::Commanders:
				// Empty hands are skipped without a trace, so the role word, not the position,
				// says whose block it is. There may be no block at all.
				for(size_t k = 0; k < hands.hands.size(); ++k)
					if(hands.hands[k])
						writeCommander(out, commanderRole(k), *hands.hands[k]);
				if(hands.opponent)
					writeCommander(out, commanderRole(2), *hands.opponent);
				break;
			case Line::Due:
				out.line(key, {int64_t(hands.waiting.size())});
				for(const MatchSession::Scheduled &due : hands.waiting)
					out.number(due.step).space().word(orderWords(due.order)).end();
				break;
			case Line::View:
				out.word(key).space().number(view.zoom).space().word(floatWord(view.x)).space()
					.word(floatWord(view.y)).space().word(view.helpShown ? "help" : "nohelp").end();
				break;
			case Line::Clock:
				out.word(key).space().number(playingMilliseconds(view, state.steps)).space()
					.word(view.paused ? "paused" : "running").end();
				break;
			case Line::History:
				out.line(key, {int64_t(hands.history.size())});
				for(const ReplayRecord &record : hands.history)
					out.word(ReplayFormat::line(record)).end();
				break;
			case Line::Graphs:
				// Only a session that carries a record: a save without one
				// reads as it always did.
				if(!record)
					break;
				out.line(key, {int64_t(record->size())});
				for(const StatsSample &sample : *record)
				{
					// The step opens the line without a space; the numbers after it then each
					// bring their own.
					out.number(sample.step);
					for(const SideTally &tally : sample.sides)
					{
						for(int32_t live : tally.liveByType)
							out.space().number(live);
						writeNumbers(out, SaveFields::tallyNumbers(), tally);
					}
					out.end();
				}
				break;
			case Line::Hash:
				// The hash is the caller's and is not worked out from the state here, so it must
				// belong to this very state.
				out.word(key).space().number(state.steps).space().word(Fnv1a::hex(hash)).end();
				break;
			case Line::Checksum:
			{
				// Covers each byte from the first line through the line break after the hash. It
				// is summed before the key is written, so the checksum line is not part of its own
				// sum.
				Fnv1a checksum;
				checksum.addBytes(out.all.data(), out.all.size());
				out.word(key).space().word(Fnv1a::hex(checksum.value())).end();
				break;
			}
		}
	}
	return out.all;
}
